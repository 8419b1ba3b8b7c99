#pragma once
// Rows that choose: a flag as a check box, one item of a list.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "propedit/uEEEintrag.h"

class QCheckBox;
class QComboBox;
class QLabel;

// A flag as a check box.
class TEEEAuswahlFeld : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEAuswahlFeld* Add(TListingBuilder& b, const QString& caption, const QString& checkCaption,
                                TBinding<bool> flag);
    void LoadFrom(QObject* object) override;
    void Apply();
    QLabel* Caption;
    QCheckBox* Check;

private:
    friend class TEEEintrag;
    explicit TEEEAuswahlFeld(TBinding<bool> flag);
    TBinding<bool> Flag;
};

// A choice from a list; a new selection is written at once.
class TEEEAuswahlbox : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEAuswahlbox* Add(TListingBuilder& b, const QString& caption, const QStringList& items,
                               TBinding<int32_t> index);
    void LoadFrom(QObject* object) override;
    QLabel* Caption;
    QComboBox* Box;

private:
    friend class TEEEintrag;
    explicit TEEEAuswahlbox(TBinding<int32_t> index);
    void SelectionChanged(int index);
    TBinding<int32_t> Index;
    bool Filling = false;
};
