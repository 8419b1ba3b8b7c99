#pragma once
// Rows that structure a page and edit nothing: its title, separator lines, a description.

#include <QString>

#include "propedit/uEEEintrag.h"

class QLabel;
class QPlainTextEdit;

// Page title, bold.
class TEEETitel : public TEEEintrag {
    Q_OBJECT
public:
    static TEEETitel* Add(TListingBuilder& b, const QString& caption);
    QLabel* Caption;

private:
    friend class TEEEintrag;
    TEEETitel();
};

// A 1-pixel separator line.
class TEEELinie : public TEEEintrag {
    Q_OBJECT
public:
    static TEEELinie* Add(TListingBuilder& b);

private:
    friend class TEEEintrag;
    TEEELinie();
};

// A read-only description text of the given height.
class TEEEBeschreibung : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEBeschreibung* Add(TListingBuilder& b, int height, const QString& text);
    QPlainTextEdit* Text;

private:
    friend class TEEEintrag;
    explicit TEEEBeschreibung(int height);
};
