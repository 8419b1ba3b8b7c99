#pragma once
// The project-file sections of the two interface kinds, "QDCOMPORT" and "QDUDPPORT". Each
// interface's constructor stores its kind's section in FileSection; saving writes every
// interface of PortList through it, right after the general settings.

class TFLSet;

// Null until DeclarePortSections has run.
extern TFLSet* ComPortSection;
extern TFLSet* UDPPortSection;

// Declares both sections (their factories create interfaces with their defaults) and registers
// the interfaces as the second part of a saved project.
void DeclarePortSections();
