#include "project/uFileEntry.h"

// Process-wide because the accessors it serves are plain functions of the object, declared
// once per class: the entry and the property row publish which of several keys is meant.

bool TFLEintrag::Load(std::string_view line, void* object) const
{
    // The value runs from after the key and its one blank to the end of the line.
    return LoadValue(line.size() > Key.size() ? line.substr(Key.size() + 1) : std::string_view{}, object);
}
