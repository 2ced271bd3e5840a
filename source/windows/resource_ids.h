#pragma once
// The numbers of the Windows program's resources (zentlow.rc) and of their controls and
// commands. Plain macros: the resource compiler reads this file too.

// Icons: the program and the tray's states.
#define IDI_ZENTLOW 108
#define IDI_ZENTLOW_PAUSED 109
#define IDI_ZENTLOW_ATTENTION 123
#define IDI_ZENTLOW_FOCUS 129

// The tray icon's context menu and its commands.
#define IDR_TRAY_MENU 102
#define ID_TRAY_REFRESH_ASSISTANT 40023
#define ID_TRAY_OPEN_TROUBLESHOOTING 40025
#define ID_TRAY_LOG_OUT 40026
#define ID_TRAY_QUIT 40002

// The Assistant window and the setup panel shown in it while the browser control is missing.
#define IDD_ASSISTANT 124
#define IDC_PANEL_ICON 311
#define IDC_PANEL_TITLE 312
#define IDC_PANEL_BODY 313
#define IDC_PANEL_DETAIL 314
#define IDC_PANEL_PROGRESS 315
#define IDC_PANEL_DOWNLOAD_LINK 316
#define IDC_PANEL_SIGN_IN_LINK 317
#define IDC_PANEL_PRIMARY_BUTTON 318
#define IDC_PANEL_DISMISS_BUTTON 319

// The help and diagnostics window.
#define IDD_HELP 118
#define IDC_HELP_CONTACT_SUPPORT 1215
#define IDC_HELP_SUPPORT_LABEL 1223
#define IDC_HELP_TEXT 1009
#define IDC_HELP_SEND_DEBUG_LOG 1041
#define IDC_HELP_OPEN_CONFIG_DIRECTORY 1015
#define IDC_HELP_COPY_TO_CLIPBOARD 1039
#define IDC_HELP_CLOSE 1055
#define IDC_HELP_DEBUG_LOG_LOCATION 1054

// The help window's debug-log level check boxes.
#define IDC_LOG_ERRORS 1063
#define IDC_LOG_WARNINGS 1064
#define IDC_LOG_DEBUG_STATEMENTS 1057
#define IDC_LOG_USER_INTERFACE 1058
#define IDC_LOG_SCAN_INFORMATION 1056
#define IDC_LOG_NETWORK 1059
#define IDC_LOG_SERVICE 1060
#define IDC_LOG_URL_CAPTURING 1062
#define IDC_LOG_USER_1 1066
#define IDC_LOG_USER_2 1067
#define IDC_LOG_USER_3 1068
#define IDC_LOG_USER_4 1069
#define IDC_LOG_CTOR_DTOR 1065

// The help window's fields of the latest scan.
#define IDC_SCAN_IDLE_TIME 1216
#define IDC_SCAN_OS_USERNAME 1217
#define IDC_SCAN_MACHINE_NAME 1219
#define IDC_SCAN_APPLICATION_NAME 1222
#define IDC_SCAN_APPLICATION_VERSION 1224
#define IDC_SCAN_WINDOW_TITLE 1225
#define IDC_SCAN_EXTENDED_INFO 1228
#define IDC_SCAN_URL_SOURCE 1231
#define IDC_SCAN_SSL_STATUS 1230
