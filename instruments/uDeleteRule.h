#pragma once
// The one rule for deleting instruments.

class TQDElement;

// Deletes an instrument with its parts. Receive threads reach instruments only while the
// terminal is connected, and then only under its lock: a deletion while connected holds the
// lock, so no dispatch is inside the instrument while it goes and none finds it afterwards.
// An instrument deleted any other way while connected ends the program (a programming error
// that would otherwise corrupt memory at random).
void DeleteInstrument(TQDElement* element);
