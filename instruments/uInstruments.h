#pragma once
// Start-up of the instrument classes.

// Builds every instrument class's property page, then declares their project-file sections,
// both in the fixed class order. Needs the property editor (InitPropertyEditor) first.
void InitInstruments();
// Rebuilds the pages' captions after a language change; rows keep their callbacks.
void RebuildInstrumentListings();
