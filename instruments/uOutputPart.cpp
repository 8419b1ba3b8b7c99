/*
 * Wraps a hidden element that carries the output's name, source and channel. The accessors pass
 * straight through to it, while sending and the combined compile colour also use the owner, which
 * must still exist when they are called.
 */
#include "instruments/uOutputPart.h"

#include "instruments/uQDControls.h"

namespace {
// An empty string is blank too; only spaces and tabs are skipped, so a line break counts as
// content.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
} // namespace

TOutputPart::TOutputPart(TQDElement* owner, const char* kindName)
    : Element(new TQDElement(owner, ioOutput)), Owner(owner)
{
    Element->KindName = kindName;
    Element->IsSubElement = true;
    Element->hide();
}

TOutputPart::~TOutputPart() { delete Element; }

const std::string& TOutputPart::Denom() const { return Element->GetDenom(); }
void TOutputPart::SetDenom(const std::string& denom) { Element->SetDenom(denom); }
const std::string& TOutputPart::Source() const { return Element->GetSource(); }
void TOutputPart::SetSource(const std::string& source) { Element->SetSource(source); }
int32_t TOutputPart::Channel() const { return Element->OutChannel; }
bool TOutputPart::Empty() const { return Blank(Element->Source); }

int TOutputPart::Send(const std::string& frame) { return Owner->SendFrameFor(*Element, frame); }

uint32_t TOutputPart::CompileColor() const
{
    const bool outEmpty = Empty();
    if (Blank(Owner->Source) && outEmpty)
        return TQDElement::EmptyColor;
    // A blank output cannot turn the colour red, but a blank input beside a filled output still
    // needs Owner->CompiledOk.
    if (Owner->CompiledOk && (Element->CompiledOk || outEmpty))
        return TQDElement::CompiledColor;
    return TQDElement::FailedColor;
}
