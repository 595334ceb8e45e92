// Resource identifiers of the executable.
#pragma once

// The application icon (32 by 32) shown for the program file.
#define IDI_MAINICON 1
// The main form's own icon: the notice's and the tray's picture; 16 by 16 in 256
// colours, and the sizes the notification area asks for at larger scales.
#define IDI_FORMICON 100
// The About dialog's picture (200 by 41, 24 bits per pixel).
#define IDB_ABOUT 200
