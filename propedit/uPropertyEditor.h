#pragma once
// The property panel as an instance: the window holds one, and tests build their own, two side
// by side if they like. It owns the form in the window's panel, the listings (one page per
// class of edited object, built on its first show and re-captioned after a language change),
// the page and the object shown, and the writes in progress. What a page holds comes from
// whoever defines it (an instrument kind's settings table, the sheet background): the editor
// is the view, the page builders the model, the row kinds the factory. An edited object never
// needs the editor; its rows write to it.
//
// This header also brings every row family, the listings and their builder, for a unit that
// builds pages; a unit that needs less includes the one it needs.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "propedit/uEEBinding.h"
#include "propedit/uEEChoiceRows.h"
#include "propedit/uEEDialogs.h"
#include "propedit/uEEEintrag.h"
#include "propedit/uEEFileRows.h"
#include "propedit/uEEListing.h"
#include "propedit/uEENumberRows.h"
#include "propedit/uEEPageRows.h"
#include "propedit/uEEStyleRows.h"
#include "propedit/uEETextRows.h"
#include "propedit/uListingBuilder.h"
#include "propedit/uPropertyForm.h"

class QWidget;

class TPropertyEditor final : public TEEPanel {
public:
    // Adds a page's rows to the builder it is given.
    using TPageBuild = std::function<void(TListingBuilder&)>;

    // Puts the property form into panel (400 pixels wide, placed by geometry in its parent),
    // hidden until a page is shown.
    explicit TPropertyEditor(QWidget& panel);
    ~TPropertyEditor();
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // How the page for objects of class type is built; it is built when first asked for.
    void DefinePage(std::type_index type, TPageBuild build);
    // Whether a page is defined for object's class.
    bool HasPage(const QObject* object) const;
    // The page of class type, built now if it was not yet; null when none is defined.
    TEEListing* Page(std::type_index type);

    // Places the panel beside object, shows it with the page of object's class and loads the
    // rows from object, which every write then goes to. False, and nothing changes, when no
    // page is defined for that class.
    bool Show(QObject* object);
    // Finishes a half-typed edit (it is written) and hides the panel.
    void Hide();
    // Loads every row of the shown page again from the object shown, while the panel is visible.
    void Refresh();
    // Stacks the visible rows of the shown page without gaps.
    void ArrangeCurrent();
    bool Visible() const;
    // Whether the panel is visible and shows object.
    bool Shows(const QObject* object) const;
    // The row of that identity on the page shown while the panel is visible, or null.
    TEEEintrag* ShownRow(const std::string& identity) const;
    // Every page built so far takes its captions in the current language; its rows stay, with
    // their callbacks. Pages built later are built in that language anyway.
    void Recaption();

    // Told after each write of the panel that changed a value (the window marks its project
    // modified).
    std::function<void()> ValueChanged;
    // The folder file rows store names relative to (the window gives its project's).
    std::function<std::string()> ProjectFolder;
    // Whether a write of the panel is in progress.
    bool Writing() const { return Writes != 0; }
    // The form in the panel; null once the panel is gone.
    TPropertyForm* Form() const { return FormWidget.data(); }

    static constexpr int PanelWidth = TPropertyForm::PanelWidth;

    // What the rows see of the panel.
    QObject* Target() const override { return Shown.data(); }
    void BeginWrite() override { ++Writes; }
    void EndWrite(bool changed) override;
    void Reload() override { Refresh(); }
    std::string Folder() const override { return ProjectFolder ? ProjectFolder() : std::string(); }

private:
    struct TPage {
        TPageBuild Build;
        std::unique_ptr<TEEListing> Listing;
    };

    QPointer<TPropertyForm> FormWidget;
    std::unordered_map<std::type_index, TPage> Pages;
    // The page the panel shows, or showed last.
    TEEListing* Current = nullptr;
    // The object every write goes to: the one shown last.
    QPointer<QObject> Shown;
    int Writes = 0;
};
