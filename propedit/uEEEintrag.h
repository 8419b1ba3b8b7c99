#pragma once
// The base of the property panel's rows. A row is a small panel with a caption and one or two
// editing controls, bound to the edited object through a read and a write callback (uEEBinding);
// the row kinds come in families (uEETextRows, uEENumberRows, uEEChoiceRows, uEEStyleRows,
// uEEFileRows), and each kind's Add makes one on the listing being built (TListingBuilder).

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "propedit/uEEBinding.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TListingBuilder;

// What a row knows of the panel it sits on (the property editor): the object every write goes
// to, the bracket around each write, and the reload a reshowing row asks for.
class TEEPanel {
public:
    // The object the panel shows; null while it shows none.
    virtual QObject* Target() const = 0;
    // Every write a row makes lies between these two: a move or resize it causes is no change
    // from outside (which the panel would reload its rows for), and a write that changed the
    // value is told to the panel's owner.
    virtual void BeginWrite() = 0;
    virtual void EndWrite(bool changed) = 0;
    // Loads the shown page again: show and enable conditions and every row's value.
    virtual void Reload() = 0;
    // The folder stored file names are relative to (the project's, with its final separator;
    // empty before the project has a file).
    virtual std::string Folder() const = 0;

protected:
    ~TEEPanel() = default;
};

// Sets an edit's text without marking it as typed by the user.
void ShowText(QLineEdit* edit, const QString& text);

// Base of all rows: a panel without bevel in its listing's colour, 380 x 40 at the build
// position.
class TEEEintrag : public QWidget {
    Q_OBJECT

public:
    // What a rebuild finds the row by: the name the builder gave it (TListingBuilder::NameNext),
    // else its kind and its place among the rows of that kind.
    std::string Identity;
    // Set by the page builder on a row whose edits can show, hide or resize other rows (a
    // count, a mode, an orientation): after each edit through it the page loads again.
    bool Reshows = false;

    // Fetches the value(s) from object into the controls.
    virtual void LoadFrom(QObject* object) { Q_UNUSED(object); }
    // Writes an edit that was typed but not yet finished; the panel is about to close.
    virtual void CommitPending() {}

    static constexpr int RowWidth = 380;
    static constexpr int RowHeight = 40;

protected:
    explicit TEEEintrag(int height = RowHeight);

    // A new row of kind Row on the listing b builds, or, when b rebuilds it, its existing row
    // of the same identity (which keeps the callbacks it was created with). B is the
    // TListingBuilder (uListingBuilder), which the row base needs no more of than its name.
    template <class Row, class B, class... A>
    static Row* Take(B& b, A&&... args)
    {
        const std::string identity = b.NextIdentity(typeid(Row).name());
        if (auto* row = dynamic_cast<Row*>(b.Existing(identity)))
            return row;
        auto* row = new Row(std::forward<A>(args)...);
        row->Identity = identity;
        b.Append(row);
        return row;
    }

    // Every edit the user finishes in a row ends here, after its writes.
    void EditDone();
    // The object the panel shows, which every write goes to.
    QObject* Target() const;
    // The folder stored file names are relative to (see TEEPanel::Folder).
    std::string Folder() const { return Panel ? Panel->Folder() : std::string(); }
    // Writes v through binding to the shown object, inside the panel's write bracket.
    template <class V>
    void Put(const TBinding<V>& binding, const V& v)
    {
        QObject* target = Target();
        if (!target)
            return;
        Panel->BeginWrite();
        const bool changed = binding.Write(target, v);
        Panel->EndWrite(changed);
    }
    QLabel* MakeLabel(int left, int top, int width, int height);
    QLineEdit* MakeEdit(int left, int width);
    QToolButton* MakeArrowButton();
    void SetRowColor(uint32_t color);
    // Sizes a check box to its caption, so that "Zeigen" never reads "Zeiger".
    void FitCheck(QCheckBox* box);
    // Captions of some kinds are held in a limited number of characters.
    static QString Cut(const QString& text, int limit) { return text.left(limit); }

    // A row's caption runs up to its first field (at 140 or 145); the signs "=" and "=>" end
    // just before it.
    static constexpr int CaptionWidth = 134;

private:
    friend class TListingBuilder;
    // The panel of the listing the row was built on (set when it is appended).
    TEEPanel* Panel = nullptr;
};
