#pragma once
// Rows that edit numbers: one number, a pair on one row (X and Y), two captioned numbers; each
// for integers and reals. Numbers are shown and read as the value-text functions write and
// read them.

#include <QString>
#include <cstdint>
#include <utility>

#include "propedit/uEEEintrag.h"
#include "propedit/uListingBuilder.h"

class QLabel;
class QLineEdit;

// One number field: the caption and a short edit. Applying converts the text; a text that
// does not convert writes nothing and stays as typed, a good one is written and re-read.
class TEEEEinfachFeld : public TEEEintrag {
    Q_OBJECT
public:
    void CommitPending() override;
    virtual void Apply() = 0;
    QLabel* Caption;
    QLineEdit* Edit;

protected:
    TEEEEinfachFeld();
};

// The numbers a row edits: text in and out, as the value-text functions write and read them.
template <class V>
struct TEENumber;
template <>
struct TEENumber<int32_t> {
    static QString Text(int32_t v);
    // False when the edit's text is no integer; value is then untouched.
    static bool Read(const QLineEdit* edit, int32_t& value);
    // After an edit the pair shows the object's values again only for reals.
    static constexpr bool PairReReads = false;
};
template <>
struct TEENumber<double> {
    static QString Text(double v);
    static bool Read(const QLineEdit* edit, double& value);
    static constexpr bool PairReReads = true;
};

// One number of type V (integer or real).
template <class V>
class TEEEZahlFeld : public TEEEEinfachFeld {
public:
    static TEEEZahlFeld* Add(TListingBuilder& b, const QString& caption, TBinding<V> value)
    {
        auto* row = Take<TEEEZahlFeld>(b, std::move(value));
        row->Caption->setText(Cut(caption, 32));
        return row;
    }
    void LoadFrom(QObject* object) override { ShowText(Edit, TEENumber<V>::Text(Value.Read(object))); }
    void Apply() override
    {
        V v{};
        if (!TEENumber<V>::Read(Edit, v))
            return;
        Put(Value, v);
        LoadFrom(Target());
        EditDone();
    }

private:
    friend class TEEEintrag;
    explicit TEEEZahlFeld(TBinding<V> value) : Value(std::move(value)) {}
    TBinding<V> Value;
};
using TEEEIntFeld = TEEEZahlFeld<int32_t>;
using TEEERealFeld = TEEEZahlFeld<double>;

// Two labelled number edits on one row, such as X and Y. Only the edit that finished is
// applied.
class TEEEPaarFeld : public TEEEintrag {
    Q_OBJECT
public:
    void CommitPending() override;
    // which: 1 or 2. An edit that finishes both applies both before the page may reload.
    virtual void Apply(int which) = 0;
    QLabel* Caption;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;

protected:
    TEEEPaarFeld();
    void SetCaptions(const QString& caption, const QString& label1, const QString& label2);
};

// Two numbers of type V; the real pair shows the object's values again after every edit.
template <class V>
class TEEEZahlPaar : public TEEEPaarFeld {
public:
    static TEEEZahlPaar* Add(TListingBuilder& b, const QString& caption, const QString& label1, const QString& label2,
                             TBinding<V> value1, TBinding<V> value2)
    {
        auto* row = Take<TEEEZahlPaar>(b, std::move(value1), std::move(value2));
        row->SetCaptions(caption, label1, label2);
        return row;
    }
    void LoadFrom(QObject* object) override
    {
        ShowText(Edit1, TEENumber<V>::Text(Value1.Read(object)));
        ShowText(Edit2, TEENumber<V>::Text(Value2.Read(object)));
    }
    void Apply(int which) override
    {
        V v{};
        if (which == 1 && TEENumber<V>::Read(Edit1, v))
            Put(Value1, v);
        else if (which == 2 && TEENumber<V>::Read(Edit2, v))
            Put(Value2, v);
        if (TEENumber<V>::PairReReads)
            LoadFrom(Target());
    }

private:
    friend class TEEEintrag;
    TEEEZahlPaar(TBinding<V> value1, TBinding<V> value2) : Value1(std::move(value1)), Value2(std::move(value2)) {}
    TBinding<V> Value1, Value2;
};
using TEEEIntPaar = TEEEZahlPaar<int32_t>;
using TEEERealPaar = TEEEZahlPaar<double>;

// Two captioned number edits; applying converts both and writes each that converts.
class TEEEDoppelFeld : public TEEEintrag {
    Q_OBJECT
public:
    void CommitPending() override;
    virtual void Apply() = 0;
    QLabel* Caption1;
    QLineEdit* Edit1;
    QLabel* Caption2;
    QLineEdit* Edit2;

protected:
    TEEEDoppelFeld();
    void SetCaptions(const QString& caption1, const QString& caption2);
};

// Two captioned numbers of type V.
template <class V>
class TEEEZahlDoppel : public TEEEDoppelFeld {
public:
    static TEEEZahlDoppel* Add(TListingBuilder& b, const QString& caption1, const QString& caption2, TBinding<V> value1,
                               TBinding<V> value2)
    {
        auto* row = Take<TEEEZahlDoppel>(b, std::move(value1), std::move(value2));
        row->SetCaptions(caption1, caption2);
        return row;
    }
    void LoadFrom(QObject* object) override
    {
        ShowText(Edit1, TEENumber<V>::Text(Value1.Read(object)));
        ShowText(Edit2, TEENumber<V>::Text(Value2.Read(object)));
    }
    void Apply() override
    {
        V v{};
        if (TEENumber<V>::Read(Edit1, v))
            Put(Value1, v);
        if (TEENumber<V>::Read(Edit2, v))
            Put(Value2, v);
        EditDone();
    }

private:
    friend class TEEEintrag;
    TEEEZahlDoppel(TBinding<V> value1, TBinding<V> value2) : Value1(std::move(value1)), Value2(std::move(value2)) {}
    TBinding<V> Value1, Value2;
};
using TEEEIntDoppel = TEEEZahlDoppel<int32_t>;
using TEEERealDoppel = TEEEZahlDoppel<double>;
