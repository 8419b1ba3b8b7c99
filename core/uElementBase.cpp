/*
 * Passes the latest value or text from a receive thread to the display. SetValue and SetText fill
 * the mailbox under its lock, then raise Dirty; TakeMailbox lowers Dirty and copies the fields
 * under one lock. The single getters leave Dirty alone.
 */
#include "core/uElementBase.h"

TElementBase::TElementBase(int ioType) : IoType(ioType) {}

TElementBase::~TElementBase()
{
    // A deleted instrument must never be reached again by the refresh pass or a receive thread.
    if (Tables)
        Tables->ForgetElement(this);
}

void TElementBase::SetValue(double value)
{
    {
        std::lock_guard<std::mutex> guard(MailboxLock);
        MailValue = value;
        MailNumeric = true;
    }
    // Raised after the mailbox is filled: the other way round, a reader could lower it, copy the
    // old value and miss the new one.
    Dirty.store(true, std::memory_order_release);
}

void TElementBase::SetText(std::string_view text)
{
    {
        std::lock_guard<std::mutex> guard(MailboxLock);
        MailText.assign(text);
        // The last number stays: after SetValue(5) and SetText("on"), Value() still gives 5, and
        // only this flag tells which one is current.
        MailNumeric = false;
    }
    Dirty.store(true, std::memory_order_release);
}

void TElementBase::TakeMailbox(double& value, std::string& text, bool& numeric)
{
    Dirty.store(false, std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(MailboxLock);
    value = MailValue;
    text = MailText;
    numeric = MailNumeric;
}

double TElementBase::Value() const
{
    std::lock_guard<std::mutex> guard(MailboxLock);
    return MailValue;
}

std::string TElementBase::TextValue() const
{
    std::lock_guard<std::mutex> guard(MailboxLock);
    return MailText;
}

bool TElementBase::ValueIsNumeric() const
{
    std::lock_guard<std::mutex> guard(MailboxLock);
    return MailNumeric;
}
