/* VelaDll: the controller protocol library.
 *
 * Every controller operation is one exported Vela_ function: plain C, a result
 * of 1 for success and 0 for failure, the failure's text fetched afterwards with
 * Vela_GetLastErrorMsg. Texts are NUL-terminated 8-bit strings in the process's
 * ANSI code page. Lists are arrays allocated by the library; hand them back to
 * any of the Vela_Free...List functions (a null pointer is ignored).
 * Calls must not overlap: the library keeps one session and takes no locks.
 *
 * Records are plain structures of 32-bit ints and fixed char arrays in
 * declaration order with natural 4-byte alignment. The library and the programs
 * built against it must agree on every byte of them, so every size below is
 * checked wherever this header is compiled, as C (C11 or later) and as C++.
 * A field is named after its JSON member on the wire wherever it has one.
 */
#ifndef VELA_DLL_H
#define VELA_DLL_H

#ifdef __cplusplus
#define VELA_EXTERN_C extern "C"
#define VELA_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define VELA_EXTERN_C extern
#define VELA_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif
#define VELA_API VELA_EXTERN_C __attribute__((visibility("default")))
#define VELA_RECORD_SIZE(record, bytes) \
  VELA_STATIC_ASSERT(sizeof(record) == (bytes), #record " must be " #bytes " bytes")

/* ---- records: users --------------------------------------------------------- */

/* The rights of one user. DeviceMode is filled by the log-in and the role
 * query and never sent. */
typedef struct S_USER_ROLE {
  int Role;
  int ScreenGroup[4];
  int WebSwitch;
  int WebControl;
  int ModalManage;
  int ScreenSetting;
  int Background;
  int OsdText;
  int VideoInput;
  int UserManage;
  int VideoAuth; /* nonzero: the user sees only the videos of VideoList */
  char VideoList[1024];
  int DeviceMode;
} S_USER_ROLE;
VELA_RECORD_SIZE(S_USER_ROLE, 1084);

/* ---- records: system and maintenance ---------------------------------------- */

/* The controller's serial port: the argument order of Vela_SetCOMPara and the
 * first four fields of S_POWER_SWITCH_INFO. */
typedef struct S_COM_PARA {
  int ComPort;
  int ComParity;
  int ComBaudrate;
  int ComStopBit;
} S_COM_PARA;
VELA_RECORD_SIZE(S_COM_PARA, 16);

/* The texts the controller sends on its serial port to switch the screens. */
typedef struct S_POWER_SWITCH_INFO {
  int ComPort;
  int ComParity;
  int ComBaudrate;
  int ComStopBit;
  char PowerOff[256];
  char PowerOn[256];
} S_POWER_SWITCH_INFO;
VELA_RECORD_SIZE(S_POWER_SWITCH_INFO, 528);

/* The On/Off texts of the reply become 1 or 0. The serial fields stand in
 * another order than in S_COM_PARA. */
typedef struct S_SYSTEM_STATUS {
  int RemoteCtrlStatus;
  int RemoteCtrlPort;
  int MediaStatus;
  int Reserved; /* never written by the library */
  int ComStatus;
  int ComPort;
  int ComBaudrate;
  int ComStopBit;
  int ComParity;
} S_SYSTEM_STATUS;
VELA_RECORD_SIZE(S_SYSTEM_STATUS, 36);

/* The most entries Vela_GetPowerStatus fills, one per power supply; supplies
 * that the controller reports beyond them are not stored. */
#define VELA_POWER_SUPPLY_SLOTS 8

/* One power supply of the controller. */
typedef struct S_POWER_STATUS {
  int PowerStatus;
  int Temperature;
  int MainFanSpeed;
  int InputVoltage;
  int DCCurrent;
  int InputPower;
} S_POWER_STATUS;
VELA_RECORD_SIZE(S_POWER_STATUS, 24);

/* One entry of the controller's video-mode table. */
typedef struct S_VIDEO_MODE_INFO {
  int ModeId;
  char ModeName[512];
  int Width;
  int Height;
} S_VIDEO_MODE_INFO;
VELA_RECORD_SIZE(S_VIDEO_MODE_INFO, 524);

/* Port slots of S_FRAME_STATUS, one per card slot of a frame; port entries
 * that the controller reports beyond them are not stored. */
#define VELA_FRAME_PORT_SLOTS 16

/* Fans, matrices and ports of one frame. The library never clears it. */
typedef struct S_FRAME_STATUS {
  int Reserved; /* never written by the library */
  int RpmPercent;
  int Fan1;
  int Fan2;
  int Fan3;
  int MatrixStatus[8]; /* 2 when the matrix reports 15, else 1 */
  /* Per entry two pairs: sub-card 1, then any other sub-card. */
  int PortStatus[VELA_FRAME_PORT_SLOTS][4];
} S_FRAME_STATUS;
VELA_RECORD_SIZE(S_FRAME_STATUS, 308);

/* ---- records: network addresses --------------------------------------------- */

/* The controller's own address, dotted decimal. */
typedef struct S_SERVER_IP {
  char IP[16];
  char Gateway[16];
  char Mask[16];
} S_SERVER_IP;
VELA_RECORD_SIZE(S_SERVER_IP, 48);

/* One sub-frame; IP counts only while Exist is nonzero. */
typedef struct S_SUBFRAME_ENTRY {
  int Frame;
  int Exist;
  char IP[16];
} S_SUBFRAME_ENTRY;
VELA_RECORD_SIZE(S_SUBFRAME_ENTRY, 24);

/* Sub-frames 2, 3 and 4 in that order; frame 1 is the controller itself. */
typedef struct S_SUBFRAME_IP {
  S_SUBFRAME_ENTRY SubList[3];
} S_SUBFRAME_IP;
VELA_RECORD_SIZE(S_SUBFRAME_IP, 72);

/* ---- records: screen groups -------------------------------------------------- */

/* One screen group. Four-slot arrays are indexed by screen: 0 main,
 * 1 display-back, 2 left independent, 3 right independent. */
typedef struct S_SCREEN_PARA {
  char Name[512];
  int LogCols;
  int LogRows;
  int Enable[4];
  int PhyRows[4];
  int PhyCols[4];
  int LRBorders[4];
  int TBBorders[4];
  int DisplayMode[4];    /* 42 on the main screen: custom column widths and row heights */
  int CustomWidths[20];  /* custom mode only */
  int CustomHeights[20]; /* custom mode only */
  int PhyWidth[4];
  int PhyHeight[4];
  /* Per screen: columns, rows, then one output per display row by row; -1 for none. */
  int PortMap[4][256];
} S_SCREEN_PARA;
VELA_RECORD_SIZE(S_SCREEN_PARA, 4904);

/* Names and enable flags of up to four screen groups. */
typedef struct S_GROUPS_SETTINGS {
  char GroupName[4][512];
  int GroupEnable[4];
} S_GROUPS_SETTINGS;
VELA_RECORD_SIZE(S_GROUPS_SETTINGS, 2064);

/* ---- records: screen control, brightness ------------------------------------- */

typedef enum SCREEN_CTRL_CODE {
  SCREEN_CTRL_ON = 1,
  SCREEN_CTRL_OFF = 2,
  SCREEN_CTRL_BG_ON = 3,
  SCREEN_CTRL_BG_OFF = 4,
  SCREEN_CTRL_TIME_ON = 5,
  SCREEN_CTRL_TIME_OFF = 6,
  SCREEN_CTRL_MAT_ON = 7,
  SCREEN_CTRL_MAT_OFF = 8,
  SCREEN_CTRL_SET_BRIGHTNESS = 9,
  SCREEN_CTRL_STOP_OSD_ON = 10,
  SCREEN_CTRL_STOP_OSD_OFF = 11
} SCREEN_CTRL_CODE;

/* Argument of Vela_ScreenCtrl; the five after Control count for
 * SCREEN_CTRL_SET_BRIGHTNESS only. Colours stand red, blue, green. */
typedef struct S_SCREEN_CTRL_PARA {
  int Control; /* a SCREEN_CTRL_CODE */
  int ScrType;
  int ScrIdx;
  int Red;
  int Blue;
  int Green;
} S_SCREEN_CTRL_PARA;
VELA_RECORD_SIZE(S_SCREEN_CTRL_PARA, 24);

/* Switch states of a screen group; the first three are 1 for "On", else 0. */
typedef struct S_SCR_CONTROL {
  int MatrixMode;
  int ShowBgPic;
  int ShowDate;
  int StopOSD;
} S_SCR_CONTROL;
VELA_RECORD_SIZE(S_SCR_CONTROL, 16);

/* ---- records: video outputs -------------------------------------------------- */

/* One output card: its number and the numbers of its four ports (below 1: none). */
typedef struct S_VO_CARD {
  int CardNO;
  int PortVOList[4];
} S_VO_CARD;
VELA_RECORD_SIZE(S_VO_CARD, 20);

/* One frame of output cards; FrameNO below 1: no frame. */
typedef struct S_VO_FRAME {
  int FrameNO;
  int MatrixMode[2];
  S_VO_CARD CardVOList[16];
} S_VO_FRAME;
VELA_RECORD_SIZE(S_VO_FRAME, 332);

/* The output table, frames in reply order. The library never clears it. */
typedef struct S_VO_LIST {
  S_VO_FRAME FrameVOList[4];
} S_VO_LIST;
VELA_RECORD_SIZE(S_VO_LIST, 1328);

/* ---- records: video inputs --------------------------------------------------- */

/* One input port, read alone or as a port of S_VIDEO_TREE. */
typedef struct S_VIDEO_PARAM {
  int Port;
  char Type[16];
  int ManualVideoFormat;
  int UseDecChns; /* "IPDec" inputs */
  int Bright;
  int Contrast;
  int Hue;
  int Saturation;
  int VGAZoom; /* "VGA" inputs */
  int Phase;   /* "DVI" and "UHD" inputs */
  int VideoMode;
  char Name[512];
  char FullName[512];
  int LeftClip;
  int RightClip;
  int TopClip;
  int BottomClip;
  int Id;
} S_VIDEO_PARAM;
VELA_RECORD_SIZE(S_VIDEO_PARAM, 1100);

/* Arguments of the input changes; Frame, Card, Sub and Port count from 1. */
typedef struct S_VI_NAME {
  int Frame;
  int Card;
  int Sub;
  int Port;
  char VideoName[512];
} S_VI_NAME;
VELA_RECORD_SIZE(S_VI_NAME, 528);

typedef struct S_VI_MODE {
  int Frame;
  int Card;
  int Sub;
  int Port;
  int Manual;
  int Mode; /* sent only when Manual is nonzero */
} S_VI_MODE;
VELA_RECORD_SIZE(S_VI_MODE, 24);

typedef struct S_VI_PROPERTY {
  int Frame;
  int Card;
  int Sub;
  int Port;
  int Bright;
  int Contrast;
  int Hue;
  int Sat;
} S_VI_PROPERTY;
VELA_RECORD_SIZE(S_VI_PROPERTY, 32);

typedef struct S_VGA_PARAM {
  int Frame;
  int Card;
  int Sub;
  int Port;
  int Bright;
  int Vert;
  int Horz;
  int Phase;
} S_VGA_PARAM;
VELA_RECORD_SIZE(S_VGA_PARAM, 32);

typedef struct S_VI_CLIP {
  int Frame;
  int Card;
  int Sub;
  int Port;
  int Left;
  int Top;
  int Right;
  int Bottom;
} S_VI_CLIP;
VELA_RECORD_SIZE(S_VI_CLIP, 32);

/* ---- records: video tree and active sources ---------------------------------- */

/* Slots are indexed by number - 1; a slot the controller did not list holds 0
 * in its number field. */
typedef struct S_SUB_CARD_INFO {
  int Sub;
  char CardName[512];
  int CardType;
  int CardType2;
  S_VIDEO_PARAM Ports[16]; /* from "PortsArray" */
} S_SUB_CARD_INFO;
VELA_RECORD_SIZE(S_SUB_CARD_INFO, 18124);

typedef struct S_CARD_INFO {
  int Card;
  char CardName[512];
  S_SUB_CARD_INFO SubCards[2]; /* from "SubCardArray" */
} S_CARD_INFO;
VELA_RECORD_SIZE(S_CARD_INFO, 36764);

typedef struct S_FRAME_INFO {
  int Frame;
  S_CARD_INFO Cards[16]; /* from "CardsArray" */
} S_FRAME_INFO;
VELA_RECORD_SIZE(S_FRAME_INFO, 588228);

/* The whole input hardware; over 2 MB, so callers keep it off the stack. */
typedef struct S_VIDEO_TREE {
  int IsChange;
  S_FRAME_INFO Frames[4]; /* from "CameraSetting" */
} S_VIDEO_TREE;
VELA_RECORD_SIZE(S_VIDEO_TREE, 2352916);

/* One combined-video source made of several inputs. */
typedef struct S_CV_SETTING {
  int CVRows;
  int CVCols;
  int CVId;
  char Name[512];
  int Ports[16];
} S_CV_SETTING;
VELA_RECORD_SIZE(S_CV_SETTING, 588);

/* One source active on the controller; URL only for the type "Media". */
typedef struct S_ACTIVE_VIDEO {
  char Name[512];
  char Type[16];
  int Id;
  int Mode;
  char URL[1024];
} S_ACTIVE_VIDEO;
VELA_RECORD_SIZE(S_ACTIVE_VIDEO, 1560);

/* ---- records: EDID ----------------------------------------------------------- */

typedef struct S_EDID_BLOCK {
  unsigned char Data[128];
} S_EDID_BLOCK;
VELA_RECORD_SIZE(S_EDID_BLOCK, 128);

/* ---- records: windows -------------------------------------------------------- */

/* Wall coordinates; the order of every "WindowRect" array. */
typedef struct S_WINDOW_RECT {
  int left;
  int top;
  int right;
  int bottom;
} S_WINDOW_RECT;
VELA_RECORD_SIZE(S_WINDOW_RECT, 16);

/* One open window; VideoId for a controller source (IsLocal 1), Url for a
 * stream (IsLocal 0). */
typedef struct S_WINDOW_INFO {
  int WindowId;
  char WindowName[512];
  int IsLocal;
  int VideoId;
  char Url[1024];
  int WindowRect[4];
} S_WINDOW_INFO;
VELA_RECORD_SIZE(S_WINDOW_INFO, 1564);

/* A window to open or to give a new source. Type 1: a controller source named
 * by VideoId; Type 0: a stream named by Url with its mode and size. */
typedef struct S_WINDOW_PARA {
  int Type;
  int VideoId;
  char VideoName[512];
  int WindowId;
  char WindowName[512];
  char Url[1024];
  int TransferMode;
  int VideoWidth;
  int VideoHeight;
  int WindowRect[4];
} S_WINDOW_PARA;
VELA_RECORD_SIZE(S_WINDOW_PARA, 2088);

/* Stacking steps of Vela_SetWinPos. */
typedef enum WINDOW_MOVE_CODE {
  WINDOW_MOVE_DOWN = 0,
  WINDOW_MOVE_UP = 1,
  WINDOW_MOVE_TOP = 2,
  WINDOW_MOVE_BOTTOM = 3
} WINDOW_MOVE_CODE;

/* Grids of Vela_OneScreenQuickWindow, columns x rows. */
typedef enum QUICK_WINDOW_MODE {
  QUICK_WINDOW_1X1 = 0,
  QUICK_WINDOW_2X2 = 1,
  QUICK_WINDOW_3X3 = 2,
  QUICK_WINDOW_4X4 = 3,
  QUICK_WINDOW_10X6 = 4,
  QUICK_WINDOW_8X6 = 5
} QUICK_WINDOW_MODE;

/* The largest grid of Vela_FullScreenQuickWindow. The caller's array holds
 * columns x rows windows; a larger grid is refused rather than read past it. */
#define VELA_QUICK_WINDOW_MAX_COLS 30
#define VELA_QUICK_WINDOW_MAX_ROWS 20

/* ---- records: modal groups --------------------------------------------------- */

/* A named, scheduled collection of modals; about 128 KB, passed by value. */
typedef struct S_MODAL_GROUP {
  char GroupName[512];
  int PlayMode;       /* 0 manual, 1 every day, 2 on PlayDate, 3 on PlayDays */
  char StartTime[16]; /* "%H:%M:%S" */
  char EndTime[16];
  int PlayTime;       /* seconds per modal */
  char PlayDate[16];  /* "%m-%d-%Y" */
  int PlayDaysCount;
  int PlayDays[7];    /* 0 Monday .. 6 Sunday */
  int ModalCount;
  char ModalList[256][512];
} S_MODAL_GROUP;
VELA_RECORD_SIZE(S_MODAL_GROUP, 131676);

/* ---- records: IP cameras, encoders, decoders --------------------------------- */

typedef struct IP_CAM_PARA {
  char Group[512];
  char Name[512];
  int Id;
  int TransferMode;
  char Url[1024];
  int Width;
  int Height;
  char AuxUrl[1024];
  int AuxWidth;
  int AuxHeight;
  int AuthMode;
  char AuthName[512];
  char AuthPwd[512];
} IP_CAM_PARA;
VELA_RECORD_SIZE(IP_CAM_PARA, 4124);

/* Argument of Vela_FindIpCam; the credentials count only with IsNeedUser. */
typedef struct S_FIND_IPCAM {
  int IsNeedUser;
  char UserName[64];
  char Password[64];
} S_FIND_IPCAM;
VELA_RECORD_SIZE(S_FIND_IPCAM, 132);

typedef struct IP_ENC_PARA {
  int Frame;
  int Card;
  int Sub;
  int ID;
  int Type;
  int SrcGroup; /* Type 1 only */
  char EncName[512];
  int DHCP;
  char IpAddr[16];
  char Gateway[16];
  char Mask[16];
  char DNS1[16];
  char DNS2[16];
  int Mode;
  int Width;
  int Height;
  int Port;
  char SessionID[1024];
} IP_ENC_PARA;
VELA_RECORD_SIZE(IP_ENC_PARA, 1660);

/* Network settings the decoders share. */
typedef struct S_DECODER_GENERAL {
  int DHCP;
  int UseInternalPort;
  char Gateway[16];
  char Mask[16];
  char DNS1[16];
  char DNS2[16];
} S_DECODER_GENERAL;
VELA_RECORD_SIZE(S_DECODER_GENERAL, 72);

typedef struct S_DECODER_INFO {
  int Frame;
  int Card;
  int Sub;
  int ViSub;
  char IP[16];
  char Name[512];
} S_DECODER_INFO;
VELA_RECORD_SIZE(S_DECODER_INFO, 544);

/* Entries whose identifier is -1 are free. */
typedef struct S_DECODER_CHN {
  int ChnId;
  char ChnName[512];
  char ChnUrl[1024];
} S_DECODER_CHN;
VELA_RECORD_SIZE(S_DECODER_CHN, 1540);

typedef struct S_DECODER_MP_CHN {
  int MpChnId;
  int SubPic;
} S_DECODER_MP_CHN;
VELA_RECORD_SIZE(S_DECODER_MP_CHN, 8);

/* The channels of one decoder; MpChn counts for Type 1 only. */
typedef struct S_DECODER_DETAIL {
  int Type;
  char IP[16];
  int UseDecChns;
  int DecPicSize;
  int SubPicMode;
  int UsedMpChns;
  S_DECODER_CHN Chn[64];
  S_DECODER_MP_CHN MpChn[64];
} S_DECODER_DETAIL;
VELA_RECORD_SIZE(S_DECODER_DETAIL, 99108);

/* ---- records: captions ------------------------------------------------------- */

/* One caption. Colours are six upper-case hex digits, red, green, blue. */
typedef struct S_OSD_TEXT {
  char Name[512];
  char Text[10240];
  char TextColor[16];
  char BgColor[16];
  int TopPostion; /* spelled so on the wire and in caption files */
  int ScrollDir;
  int ScrollSpeed;
  int Alpha;
  int FontSize;
  int TextLine;
  int RowHeight;
  char FontName[512];
  int ScrRange[4]; /* left, top, right, bottom */
  int SendBits;
} S_OSD_TEXT;
VELA_RECORD_SIZE(S_OSD_TEXT, 11344);

typedef enum CAPTION_CTRL_CODE {
  CAPTION_CTRL_SHOW = 1,
  CAPTION_CTRL_HIDE = 2,
  CAPTION_CTRL_SET_COLOR = 3,
  CAPTION_CTRL_SET_FONT = 4,
  CAPTION_CTRL_INC_SIZE = 5,
  CAPTION_CTRL_DEC_SIZE = 6
} CAPTION_CTRL_CODE;

/* Global caption state. Show, when read: 1 shown, 2 hidden, 0 unknown; as the
 * argument of Vela_CaptionCtrl: a CAPTION_CTRL_CODE. */
typedef struct S_CAPTION_PARA {
  int Show;
  char Color[16];
  char FontName[512];
  int FontSize;
} S_CAPTION_PARA;
VELA_RECORD_SIZE(S_CAPTION_PARA, 536);

/* One entry of the controller's scroll-direction or scroll-speed table. */
typedef struct S_OSD_SCROLL_PARA {
  int Id;
  char Name[512];
} S_OSD_SCROLL_PARA;
VELA_RECORD_SIZE(S_OSD_SCROLL_PARA, 516);

/* ---- session, transfer, errors, lists ---------------------------------------- */

VELA_API int Vela_Connect(const char *host, int port);
VELA_API int Vela_DisConnect(void);
VELA_API int Vela_KeepAlive(void);
VELA_API void Vela_GetLastErrorMsg(char **msg);
VELA_API int Vela_UploadFile(const char *localPath, const char *remotePath);
VELA_API int Vela_DownloadFile(const char *remotePath, const char *localPath);

/* Why Vela_DownloadFileWithin brought no file. */
typedef enum DOWNLOAD_FAILURE {
  DOWNLOAD_REFUSED = 0,    /* not connected, no answer, or a status other than 200 */
  DOWNLOAD_TOO_LARGE = 1,  /* the body passed its bound: the transfer was stopped there */
  DOWNLOAD_NOT_WRITTEN = 2 /* the local file could not be made or written */
} DOWNLOAD_FAILURE;

/* As Vela_DownloadFile, for a file that no real one of its kind makes larger
 * than maxBytes: a larger body is not taken, and the local file stays as it
 * was. 1 when the file arrived; else 0, and *failure (when given) a
 * DOWNLOAD_FAILURE. Sets no last error. */
VELA_API int Vela_DownloadFileWithin(const char* remotePath, const char* localPath, unsigned long long maxBytes,
                                     int* failure);

/* All sixteen are one function: any of them releases any list. */
VELA_API void Vela_FreeComList(void *list);
VELA_API void Vela_FreeDecoderList(void *list);
VELA_API void Vela_FreeDisplayModeList(void *list);
VELA_API void Vela_FreeFontList(void *list);
VELA_API void Vela_FreeIPCList(void *list);
VELA_API void Vela_FreeIpEncList(void *list);
VELA_API void Vela_FreeModalGroupList(void *list);
VELA_API void Vela_FreeModalList(void *list);
VELA_API void Vela_FreeOsdTextList(void *list);
VELA_API void Vela_FreeOsdTextScrollParaList(void *list);
VELA_API void Vela_FreeUsersList(void *list);
VELA_API void Vela_FreeVideoList(void *list);
VELA_API void Vela_FreeVideoModeList(void *list);
VELA_API void Vela_FreeVideoTreeList(void *list);
VELA_API void Vela_FreeWindowList(void *list);
VELA_API void Vela_FreeWindowRectList(void *list);

/* ---- users and log-in -------------------------------------------------------- */

VELA_API int Vela_LogIn(const char *userName, const char *password, S_USER_ROLE *role);
VELA_API int Vela_LogOut(const char *userName);
VELA_API int Vela_ModifyPwd(const char *userName, const char *oldPassword, const char *newPassword);
VELA_API int Vela_AddUser(const char *userName, const char *password, S_USER_ROLE role);
VELA_API int Vela_DeleteUser(const char *userName);
VELA_API int Vela_ModifyUserRole(const char *userName, S_USER_ROLE role);
VELA_API int Vela_GetAllUsers(char (**list)[512], int *count);
VELA_API int Vela_GetUserRole(const char *userName, S_USER_ROLE *role);

/* ---- system and maintenance -------------------------------------------------- */

VELA_API int Vela_GetDebugInfo(const char *command, char *info /* 102400 bytes */);
VELA_API int Vela_GetVersion(int version[4]);
VELA_API int Vela_GetMacAddress(char address[20]);
VELA_API int Vela_ShutDownHost(void);
VELA_API int Vela_GetSysFonts(char (**list)[512], int *count);
VELA_API int Vela_RemoveAllSettings(void);
VELA_API int Vela_SetCOMPara(int comPort, int comParity, int comBaudrate, int comStopBit);
VELA_API int Vela_GetCOMList(char (**list)[8], int *count);
VELA_API int Vela_GetScreenPowerSwitchInfo(S_POWER_SWITCH_INFO *info);
VELA_API int Vela_SetScreenPowerSwitchInfo(S_POWER_SWITCH_INFO info);
VELA_API int Vela_GetSystemStatus(S_SYSTEM_STATUS *status);
VELA_API int Vela_ResetSystemServer(int serverType);
VELA_API int Vela_SetFan(int frameId, int rpm);
/* `supplies` holds one entry per power supply of the controller, up to
 * VELA_POWER_SUPPLY_SLOTS: entry i is read and written only when the reply
 * has an element i, and no entry from VELA_POWER_SUPPLY_SLOTS on. */
VELA_API int Vela_GetPowerStatus(S_POWER_STATUS *supplies);
VELA_API int Vela_GetFrameInfo(int frameId, S_FRAME_STATUS *status);
VELA_API int Vela_GetDisplayModeList(int **list, int *count);
VELA_API int Vela_GetVideoModeList(S_VIDEO_MODE_INFO **list, int *count);

/* ---- network addresses ------------------------------------------------------- */

VELA_API int Vela_GetServerIpAddr(S_SERVER_IP *ip);
VELA_API int Vela_SetServerIpAddr(S_SERVER_IP ip);
VELA_API int Vela_GetSubFrameIpAddr(S_SUBFRAME_IP *subFrames);
VELA_API int Vela_SetSubFrameIpAddr(S_SUBFRAME_IP subFrames);

/* ---- screen groups ----------------------------------------------------------- */

VELA_API int Vela_GetScreenPara(int screenGroup, S_SCREEN_PARA *para);
VELA_API int Vela_GetGroupsSettings(S_GROUPS_SETTINGS *settings);
VELA_API int Vela_SetScreenPara(int screenGroup, S_SCREEN_PARA para);

/* ---- screen control, brightness, background ---------------------------------- */

VELA_API int Vela_ScreenCtrl(int screenGroup, S_SCREEN_CTRL_PARA para);
VELA_API int Vela_GetScrControl(int scrGroup, S_SCR_CONTROL *state);
VELA_API int Vela_GetScrBrightness(int scrGroup, int scrType, int scrIdx, int *rgb /* red, blue, green */);
VELA_API int Vela_LoadBGImage(int screenGroup);

/* ---- video outputs ----------------------------------------------------------- */

VELA_API int Vela_GetVOList(S_VO_LIST *list);
VELA_API int Vela_SetVOMap(int screenGroup, S_SCREEN_PARA para);
VELA_API int Vela_ShowVODisplay(int show, int isCustom, int minWidth, int minHeight);

/* ---- video inputs ------------------------------------------------------------ */

VELA_API int Vela_GetVideoParam(int videoNo, S_VIDEO_PARAM *param);
VELA_API int Vela_SetViName(S_VI_NAME name);
VELA_API int Vela_SetViMode(S_VI_MODE mode);
VELA_API int Vela_SetViProperty(S_VI_PROPERTY property);
VELA_API int Vela_SetViPhase(int frame, int card, int sub, int port, int phase);
VELA_API int Vela_SetVgaParam(S_VGA_PARAM vga);
VELA_API int Vela_SetViClip(S_VI_CLIP clip);

/* ---- video tree, active sources, preview addresses --------------------------- */

VELA_API int Vela_GetVideoTreeList(S_VIDEO_TREE *tree, S_CV_SETTING **cvList, int *cvCount);
VELA_API int Vela_GetActiveVideo(S_ACTIVE_VIDEO **list, int *count);
VELA_API int Vela_GetVideoPreviewUrl(int video, char *url /* 1024 bytes */, int *viPoint);

/* ---- EDID, custom sizes, input preview --------------------------------------- */

VELA_API int Vela_ImportEdid(S_EDID_BLOCK block);
VELA_API int Vela_GetViCustomWH(int *width, int *height, int *uhdWidth, int *uhdHeight);
VELA_API int Vela_SetViCustomWH(int type, int width, int height);
VELA_API int Vela_PreviewViList(int cols, int rows, const int *videoIds);

/* ---- windows ----------------------------------------------------------------- */

VELA_API int Vela_GetWindowList(int screenGroup, S_WINDOW_INFO **mainList, int *mainCount,
                                S_WINDOW_INFO **leftList, int *leftCount,
                                S_WINDOW_INFO **rightList, int *rightCount);
VELA_API int Vela_NewVelaWindow(int screenGroup, int screenType, S_WINDOW_PARA window, int isCloudScreen);
VELA_API int Vela_NewWindowList(int screenGroup, int screenType, S_WINDOW_PARA *windows, int count);
VELA_API int Vela_RefreshModal(int screenGroup, int isCloudScreen);
VELA_API int Vela_RestoreWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT *rect,
                                int isCloudScreen);
VELA_API int Vela_EnlargeWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT *rect,
                                int isCloudScreen);
VELA_API int Vela_FullScreenVelaWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT *rect,
                                       int isCloudScreen);
VELA_API int Vela_CloseVelaWindow(int screenGroup, int screenType, int windowId, int isCloudScreen);
VELA_API int Vela_ClearScreenWindow(int screenGroup, int screenType, int screenCol, int screenRow);
VELA_API int Vela_MoveVelaWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT rect,
                                 S_WINDOW_RECT *applied, int setTopMost, int isMoving, int isCloudScreen);
VELA_API int Vela_ChangeVideo(int screenGroup, int screenType, S_WINDOW_PARA window, int isCloudScreen);
VELA_API int Vela_SetWinPos(int screenGroup, int screenType, int code /* WINDOW_MOVE_CODE */, int windowId,
                            int isCloudScreen);

/* ---- quick window layouts ---------------------------------------------------- */

VELA_API int Vela_OneScreenQuickWindow(int screenGroup, int screenType, int screenCol, int screenRow,
                                       int mode /* QUICK_WINDOW_MODE */, S_WINDOW_PARA *windows,
                                       S_WINDOW_RECT **rectList);
VELA_API int Vela_FullScreenQuickWindow(int screenGroup, int screenType, int windowCols, int windowRows,
                                        S_WINDOW_PARA *windows, S_WINDOW_RECT **rectList, int isCloudScreen);

/* ---- modals ------------------------------------------------------------------ */

VELA_API int Vela_GetCurrModal(int screenGroup, char *modalName /* 512 bytes */);
VELA_API int Vela_GetAllModals(int screenGroup, char (**list)[512], int *count);
VELA_API int Vela_SaveModal(int screenGroup, const char *modalName, const char *groupName);
VELA_API int Vela_LoadModal(int screenGroup, const char *modalName);
VELA_API int Vela_RemoveModal(int screenGroup, const char *modalName);

/* ---- modal groups ------------------------------------------------------------ */

VELA_API int Vela_GetAllModalGroup(int screenGroup, S_MODAL_GROUP **list, int *count);
VELA_API int Vela_NewModalGroup(int screenGroup, S_MODAL_GROUP group);
VELA_API int Vela_ModifyModalGroup(int screenGroup, const char *oldGroupName, S_MODAL_GROUP group);
VELA_API int Vela_RemoveModalGroup(int screenGroup, const char *groupName);
VELA_API int Vela_RemoveModalFromGroup(int screenGroup, const char *groupName, const char *modalName);
VELA_API int Vela_AddModalToGroup(int screenGroup, const char *groupName, const char *modalName);

/* ---- IP cameras -------------------------------------------------------------- */

VELA_API int Vela_GetAllIpCam(IP_CAM_PARA **list, int *count);
VELA_API int Vela_GetAllIpCamGroup(IP_CAM_PARA **list, int *count);
VELA_API int Vela_GetOneIpCam(const char *name, IP_CAM_PARA *camera);
VELA_API int Vela_AddOneIpCam(IP_CAM_PARA *camera);
VELA_API int Vela_FindIpCam(S_FIND_IPCAM find);
VELA_API int Vela_RemoveIpCam(IP_CAM_PARA *list, int count);
VELA_API int Vela_RemoveIpCamGroup(const char *group);
VELA_API int Vela_AddIpCamGroup(const char *group);
VELA_API int Vela_ChangeIpCamGroup(IP_CAM_PARA *list, int count);

/* ---- IP encoders ------------------------------------------------------------- */

VELA_API int Vela_GetAllIpEnc(IP_ENC_PARA **list, int *count);
VELA_API int Vela_SetEncoderPara(IP_ENC_PARA encoder);

/* ---- IP decoders ------------------------------------------------------------- */

VELA_API int Vela_GetAllDecoder(S_DECODER_GENERAL *general, S_DECODER_INFO **list, int *count);
VELA_API int Vela_GetDecoderInfo(int decoderId, S_DECODER_DETAIL *detail);
VELA_API int Vela_SetDecoderGeneral(S_DECODER_GENERAL general);
VELA_API int Vela_SetSubDecoderList(S_DECODER_INFO decoder);

/* ---- captions ---------------------------------------------------------------- */

VELA_API int Vela_CaptionCtrl(S_CAPTION_PARA para);
VELA_API int Vela_GetCaptionParam(S_CAPTION_PARA *para);
VELA_API int Vela_GetOsdTextList(S_OSD_TEXT **list, int *count);
VELA_API int Vela_GetCurrentOSD(int screenGroup, S_OSD_TEXT **list, int *count);
VELA_API int Vela_GetScrollDirection(S_OSD_SCROLL_PARA **list, int *count);
VELA_API int Vela_GetScrollSpeed(S_OSD_SCROLL_PARA **list, int *count);
VELA_API int Vela_SetOsdText(int screenGroup, S_OSD_TEXT text);
VELA_API int Vela_ImportOsdText(int screenGroup, S_OSD_TEXT text);
VELA_API int Vela_CloseOsdText(int screenGroup, S_OSD_TEXT text);
VELA_API int Vela_ClearOsdText(int screenGroup);

#endif /* VELA_DLL_H */
