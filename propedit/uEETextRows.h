#pragma once
// Rows that edit texts: a plain text, a text with a flag, and the input expression and output
// channel rows in their own colours.

#include <QString>
#include <string>

#include "propedit/uEEEintrag.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// A caption and a text edit; the text is written unchanged when editing is done.
class TEEEZeichenfeld : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEZeichenfeld* Add(TListingBuilder& b, const QString& caption, TBinding<std::string> text);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;

private:
    friend class TEEEintrag;
    explicit TEEEZeichenfeld(TBinding<std::string> text);
    void EditingDone();
    TBinding<std::string> Text;
};

// A text edit with a check box beside it.
class TEEEZeichenUAuswahl : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEZeichenUAuswahl* Add(TListingBuilder& b, const QString& caption, const QString& checkCaption,
                                    TBinding<std::string> text, TBinding<bool> flag);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;
    QCheckBox* Check;
    // The check box grows with its caption.
    void SetCaptions(const QString& caption, const QString& checkCaption);

protected:
    friend class TEEEintrag;
    TEEEZeichenUAuswahl(TBinding<std::string> text, TBinding<bool> flag);
    void EditingDone();
    TBinding<std::string> Text;
    TBinding<bool> Flag;
};

// The input expression with a "show" check box, in the input colour.
class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
    Q_OBJECT
public:
    static TEEEEingangUAuswahl* Add(TListingBuilder& b, TBinding<std::string> text, TBinding<bool> flag);
    QLabel* Sign;

private:
    friend class TEEEintrag;
    TEEEEingangUAuswahl(TBinding<std::string> text, TBinding<bool> flag);
};

// The output channel with a "show" check box, in the output colour.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
    Q_OBJECT
public:
    static TEEEAusgangUAuswahl* Add(TListingBuilder& b, TBinding<std::string> text, TBinding<bool> flag);
    QLabel* Sign;

private:
    friend class TEEEintrag;
    TEEEAusgangUAuswahl(TBinding<std::string> text, TBinding<bool> flag);
};

// The input expression alone.
class TEEEEingang : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEEingang* Add(TListingBuilder& b, TBinding<std::string> text);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLabel* Sign;
    QLineEdit* Edit;

protected:
    friend class TEEEintrag;
    explicit TEEEEingang(TBinding<std::string> text);
    void EditingDone();
    TBinding<std::string> Text;
};

// The output channel alone.
class TEEEAusgang : public TEEEEingang {
    Q_OBJECT
public:
    static TEEEAusgang* Add(TListingBuilder& b, TBinding<std::string> text);

private:
    friend class TEEEintrag;
    explicit TEEEAusgang(TBinding<std::string> text);
};
