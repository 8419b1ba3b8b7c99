#pragma once
// The interface kinds a project file can hold.

class TPortList;
class TProject;

// Declares every interface kind's file section for list (interfaces read from a file join
// it) and registers the interfaces, in list order, as the second part of a saved project.
void DeclarePortSections(TPortList& list, TProject& project);
