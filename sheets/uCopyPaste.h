#pragma once
// Copy and paste of instruments. The clipboard carries only a 4-byte identifier of the copied
// instrument under a private format; pasting looks the identifier up among the live
// instruments and duplicates that one as it is at that moment. A copy therefore never outlives
// its source and never crosses to another running program.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TQDElement;
class TSheet;

class TCopyPaste {
public:
    static const QString Format;

    // The instrument's identifier on the clipboard under Format.
    static void Copy(const TQDElement* element);
    // The identifier on the clipboard; false without Format or with fewer than 4 bytes.
    static bool Paste(uint32_t& ident);
    // The live instrument with this identifier on any of sheets, or null.
    static TQDElement* Resolve(uint32_t ident, const std::vector<TSheet*>& sheets);

    static QByteArray Encode(uint32_t ident);
    static bool Decode(const QByteArray& data, uint32_t& ident);
};
