#pragma once
// The output part of the instruments that receive and send (gauge with slider, bar graph,
// in/out channel): a hidden output sub-instrument that holds the output's name and channel
// expression ("outDenom", "outSource") and, once compiled, the output channel; the send
// sequence with its marker; and the compile state of input and output together.

#include <cstdint>
#include <string>

class TQDElement;

class TOutputPart {
public:
    // The sub-instrument is created on owner with kindName and goes with it.
    TOutputPart(TQDElement* owner, const char* kindName);
    ~TOutputPart();
    TOutputPart(const TOutputPart&) = delete;
    TOutputPart& operator=(const TOutputPart&) = delete;

    TQDElement* const Element;

    const std::string& Denom() const;
    void SetDenom(const std::string& denom);
    const std::string& Source() const;
    void SetSource(const std::string& source);
    // The compiled output channel (0 until compiled).
    int32_t Channel() const;
    bool Empty() const;

    // The send sequence for frame on the output channel, marker on the owner: yellow when not
    // connected, red when the output did not compile, otherwise green when an interface took
    // it and yellow when none did. Returns the outcome.
    int Send(const std::string& frame);
    // The owner's frame colour while compile states are shown: grey when input and output are
    // empty, green when the input compiled and the output compiled or is empty, else red.
    uint32_t CompileColor() const;

private:
    TQDElement* Owner;
};
