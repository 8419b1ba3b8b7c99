#pragma once
// The seam between an instrument's compile-and-dispatch part and the tables a compile entered
// it into (the terminal's channel lists). Its own header so that the instrument part does not
// depend on the terminal, which depends on it.

class TElementBase;

// An instrument going away leaves the tables itself, so no receive thread and no refresh pass
// ever reaches a deleted instrument.
class IElementTables {
public:
    virtual ~IElementTables() = default;
    // Removes the instrument from every list that holds it.
    virtual void ForgetElement(TElementBase* element) = 0;
};
