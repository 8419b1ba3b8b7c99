/*
 * Puts an instrument's identifier on the clipboard as four bytes and, on pasting, reads it back
 * and searches the sheets for the instrument that carries it.
 */
#include "sheets/uCopyPaste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "instruments/uQDControls.h"
#include "sheets/uSheet.h"

const QString TCopyPaste::Format = QStringLiteral("CF_QDELEMENT");

QByteArray TCopyPaste::Encode(uint32_t ident)
{
    // Lowest byte first: 0x12345678 becomes 78 56 34 12.
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((ident >> (8 * i)) & 0xFF);
    return data;
}

bool TCopyPaste::Decode(const QByteArray& data, uint32_t& ident)
{
    if (data.size() < 4)
        return false;
    ident = 0;
    // The cast to uint8_t comes first, since a char of 0xFF could otherwise widen to a negative
    // value and set all higher bits. Bytes after the fourth are ignored.
    for (int i = 0; i < 4; ++i)
        ident |= static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << (8 * i);
    return true;
}

void TCopyPaste::Copy(const TQDElement* element)
{
    auto* mime = new QMimeData;
    mime->setData(Format, Encode(element->CopyIdent));
    // The clipboard takes ownership of the mime object.
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool TCopyPaste::Paste(uint32_t& ident)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(Format))
        return false;
    return Decode(mime->data(Format), ident);
}

TQDElement* TCopyPaste::Resolve(uint32_t ident, const std::vector<TSheet*>& sheets)
{
    for (TSheet* sheet : sheets)
        for (TQDElement* e : sheet->Elements)
            if (e->CopyIdent == ident && !e->IsSubElement)
                return e;
    return nullptr;
}
