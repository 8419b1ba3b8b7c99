#pragma once
// The part of an instrument that compile and dispatch work with. The widget derives from it;
// core never sees the toolkit. Receive threads write the mailbox under the terminal lock;
// the user-interface thread reads it when Dirty is set.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "core/uElementTables.h"
#include "expr/UToken.h"
#include "expr/uLists.h"

class TTerminal;

// How an instrument's expression is used.
enum TIoType : int {
    ioNumericInput = 1, // full expression, recalculated on "F"
    ioTextInput = 2,    // one channel reference, updated on "S"
    ioOutput = 3,       // one channel reference it writes
    ioInOut = 4,        // full expression; plain references also pass texts on
};

class TElementBase {
public:
    explicit TElementBase(int ioType = ioNumericInput);
    virtual ~TElementBase();
    TElementBase(const TElementBase&) = delete;
    TElementBase& operator=(const TElementBase&) = delete;

    // Compile data (written by the compile pass on the user-interface thread while disconnected).
    int IoType;
    std::string Source;
    TTokenList Tokens;
    TProgram Program;
    TIntList Channels;
    bool CompiledOk = false;
    bool SourceEmpty = true;
    bool ComputedForward = false;
    int OutChannel = 0;
    bool IsInput = false;
    bool IsSubElement = false;
    bool HiddenInRun = false;

    // Mailbox: latest delivery wins.
    virtual void SetValue(double value);
    virtual void SetText(std::string_view text);
    // Copies the mailbox consistently and clears Dirty first, so a delivery racing with the
    // display leaves the flag set for the next tick.
    void TakeMailbox(double& value, std::string& text, bool& numeric);
    double Value() const;
    std::string TextValue() const;
    bool ValueIsNumeric() const;
    std::atomic<bool> Dirty{false};

    // User-interface side, overridden by the instrument kinds.
    virtual void UpdateDisplay() { Dirty.store(false); }
    virtual bool WantsStartStop() const { return false; }
    virtual void Start() {}
    virtual void Stop() {}
    virtual void ShowCompileState() {}
    virtual void HideCompileState() {}
    virtual void SetShownInRun(bool visible) {}

    // The terminal whose tables the last compile entered this instrument into (null before
    // the first compile, or once that terminal is gone): sending goes through it.
    TTerminal* Terminal() const { return Owner; }
    // Called by the terminal only, which passes itself twice: as the terminal the instrument
    // sends through and as the tables it leaves when it goes.
    void Adopted(TTerminal& terminal, IElementTables& tables)
    {
        Owner = &terminal;
        Tables = &tables;
    }
    void Orphan()
    {
        Owner = nullptr;
        Tables = nullptr;
    }

private:
    TTerminal* Owner = nullptr;
    IElementTables* Tables = nullptr;
    mutable std::mutex MailboxLock;
    double MailValue = 0.0;
    std::string MailText;
    bool MailNumeric = true;
};
