// The panel's texts: button and row labels, help lines and the fixed texts of the main window.
// The result-line texts are declared in panel.h.
#pragma once

namespace panel {

// Main-button labels, 19 characters each with the "~".
extern const char* const m_menu[4];
// Settings rows of menus 0-4 (menu 3 is blank, 4 is the maintenance menu); 21 characters each,
// unused rows are spaces.
extern const char* const s_menu[5][8];

// Help lines of the main buttons and of the rows of menus 0, 1, 2 and 4.
extern const char* const onlinehelp[4][2];
extern const char* const onlinehelp_com[7][4];
extern const char* const onlinehelp_pcl[7][4];
extern const char* const onlinehelp_car[3][2];
extern const char* const onlinehelp_rep[2][2];

extern const char MSG_Ver[];
extern const char MSG_Status[];
extern const char MSG_Inklevel[];
extern const char MSG_Options[];
extern const char MSG_Settings[];
extern const char MSG_Indicater[];
extern const char MSG_Help[];
extern const char MSG_Current[];
extern const char MSG_F1[];
extern const char MSG_F2[];
extern const char MSG_Wait[];
extern const char MSG_Graphics_Mode_Err[];
extern const char MSG_Out_Of_Memory[];

}  // namespace panel
