/*
 * Builds a sheet editor in one window before each test: the form gets the terminal and the
 * project, the property editor fills a panel over the form's right part, and the sheet book is
 * joined to that editor and switched to edit mode. The helpers place displays on the current sheet
 * and send synthetic mouse and key events, which are handled before the helper returns. Teardown
 * leaves edit mode and releases the book first.
 */
#pragma once
// A panel on the real run-sheet form (sheets, tab strip, menus, key preview) in edit mode,
// with the property panel beside it, and mouse helpers that drive the edit images.

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyEditor.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uEditMode.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBook.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uTabLeiste.h"
#include "support/fakes.h"
#include "support/guifixture.h"

class EditFixture : public testing::Test {
protected:
    EditFixture()
    {
        Client = std::make_unique<QWidget>();
        Client->resize(1000, 700);
        Form = new TRunSheet(Client.get());
        Form->setGeometry(0, 0, 1000, 700);
        Panel = new QWidget(Client.get());
        Panel->setGeometry(600, 0, 400, 700);
        Client->show();
        Term.SetUi(&Ui);
        Form->Init(Term, Project);
        Book = Form->Book.get();
        Editor = OpenPropertyEditor(*Panel, Project);
        Book->SetEditor(Editor.get());
        // The host is looked up at each call, so a section gets the sheet that is current then,
        // not the one current during setup.
        DeclareInstrumentSections(Project.Sections, [this]() -> IInstrumentHost* { return Book->Current; });
        Book->EditMode();
        Form->TabLeiste->MenuEnabled = true;
    }
    ~EditFixture() override
    {
        for (QMenu* menu : {Form->PopupMenu1, Form->PopupMenu2, Form->TabLeiste->TabMenu})
            menu->hide();
        Book->RunMode();
        Term.Disconnect();
        Ports.Clear();
        // Form itself goes later, with Client, so the book is released here while the editor,
        // terminal and project still exist.
        Form->Book.reset();
        Book = nullptr;
    }

    TQDNumericDisp* Display(int left, int top, const char* name = "d")
    {
        auto* d = TQDNumericDisp::ElemCreate(Book->Current);
        d->SetDenom(name);
        d->SetLeft(left);
        d->SetTop(top);
        return d;
    }

    TEditPanel* EditPanel() const { return Book->Current->EditPanel; }

    // A mouse event for the image at a point of its panel (the sheet's coordinates).
    static void Send(TEditComp* image, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Mapping anew for each event keeps the point fixed on the panel even if the image has
        // moved since the last one.
        const QPoint local = image->mapFrom(image->Panel(), at);
        // As in real Qt events, a release no longer counts its button as held, and a move names no
        // button but reports the held one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(local), image->mapToGlobal(QPointF(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(image, &e);
    }

    // Press on the image at its point (5, 5), move by delta, release.
    static void Drag(TEditComp* image, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton)
    {
        // Taken once, before the press, so a moving image does not shift the path. With the image
        // at (100, 100) and delta (37, 21), the press is at (105, 105) and the moves go to (124,
        // 116) and (142, 126).
        const QPoint from = image->pos() + QPoint(5, 5);
        Send(image, QEvent::MouseButtonPress, from, button, mods);
        Send(image, QEvent::MouseMove, from + delta / 2, button, mods);
        Send(image, QEvent::MouseMove, from + delta, button, mods);
        Send(image, QEvent::MouseButtonRelease, from + delta, button, mods);
    }

    static void Click(TEditComp* image, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        Drag(image, QPoint(0, 0), mods, button);
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(Book->Current, static_cast<Qt::Key>(key), mods);
    }

    FakeTerminalUi Ui;
    TProject Project;
    TTerminal Term;
    TPortList Ports{Term};
    std::unique_ptr<QWidget> Client;
    TRunSheet* Form = nullptr;
    QWidget* Panel = nullptr;
    TSheetBook* Book = nullptr;
    // Goes before the panel it fills.
    std::unique_ptr<TPropertyEditor> Editor;
};
