#pragma once
// The main page switch: shows the ribbon page and the work view of the selected page tab and
// puts the program into the matching mode (compiling on leaving the editor, disconnecting on
// entering it).

class TMainForm;

class TSheetSelect {
public:
    explicit TSheetSelect(TMainForm& form) : Form(form) {}
    void PageChange(int index);

private:
    TMainForm& Form;
};
