#pragma once
// The screens that show text in the help box: the help viewer (F1), the current-settings
// overview (F2), and the sample printout through the BIOS printer service. Each draws its own
// panel inside the help box and puts the plain box back when it closes; the caller repaints
// what else it dimmed (the main buttons, or a menu's rows) and its help lines. Alt-X ends the
// program from each of them, with the settings saved, as it does from the main loop.
namespace panel {

extern const char MSG_Current_Quality[], MSG_Current_Bidi[], MSG_Current_Paper[],
    MSG_Current_Margin[], MSG_Current_Inksaver[], MSG_Current_Transparency[], MSG_Current_Font[],
    MSG_Current_Orientation[], MSG_Current_Autowrap[], MSG_Current_CRdef[], MSG_Current_Lines[],
    MSG_Current_Symbolset[];

// Pages through the file beside the program; 1 when the user asked for the overview (F2), 0
// when the viewer was closed or the file cannot be read.
int view_txt(const char* txt_file);
// The printer's current settings, read afresh; 1 when the user asked for the help (F1).
int overview();
// The help viewer (help_first) or the overview, then the other each time the one shown asks for
// it, until one is closed.
void help_screens(bool help_first);
// Sends the file beside the program to the printer on LPT, then CR and FF. Esc stops it, also
// while it waits for a printer that is not ready; Alt-X stops it and ends the program.
void print_txt(const char* txt_file);

// The plain help box, as the screens leave it.
void plain_help_box();

}  // namespace panel
