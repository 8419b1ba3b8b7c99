#pragma once
// Rows that name a file, chosen with a dialog.

#include <QString>
#include <functional>
#include <string>

#include "propedit/uEEEintrag.h"

class QLabel;
class QLineEdit;
class QToolButton;

// A file name with a dialog button: an existing picture (open dialog) or any file (save
// dialog). A name chosen in the project folder is stored without its folder.
class TEEEBildDatei : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEBildDatei* Add(TListingBuilder& b, const QString& caption, TBinding<std::string> text);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;
    QToolButton* Arrow;
    // Why the named file could not be used, in small red text under the name; hidden when
    // there is nothing to say.
    QLabel* Problem;
    std::string FileNameText;
    // Asked for the problem text after every load and write; none: the row never shows one.
    std::function<QString(QObject* object)> ProblemOf;

protected:
    friend class TEEEintrag;
    TEEEBildDatei(TBinding<std::string> text, bool save);
    void EditingDone();
    void RunDialog();
    void ShowProblem(QObject* object);
    TBinding<std::string> Text;
    const bool SaveDialog;
};

class TEEEDateiauswahl : public TEEEBildDatei {
    Q_OBJECT
public:
    static TEEEDateiauswahl* Add(TListingBuilder& b, const QString& caption, TBinding<std::string> text);

private:
    friend class TEEEintrag;
    explicit TEEEDateiauswahl(TBinding<std::string> text);
};
