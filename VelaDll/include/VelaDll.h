/* VelaDll: the controller protocol library.
 *
 * Every controller operation is one exported Vela_ function: plain C, a result
 * of 1 for success and 0 for failure, the failure's text fetched afterwards with
 * Vela_GetLastErrorMsg. Texts are NUL-terminated 8-bit strings in the process's
 * ANSI code page. Lists are arrays allocated by the library; hand them back to
 * any of the Vela_Free...List functions (a null pointer is ignored).
 * Calls must not overlap: the library keeps one session and takes no locks.
 */
#ifndef VELA_DLL_H
#define VELA_DLL_H

#ifdef __cplusplus
#define VELA_EXTERN_C extern "C"
#else
#define VELA_EXTERN_C extern
#endif
#define VELA_API VELA_EXTERN_C __attribute__((visibility("default")))

/* ---- records ------------------------------------------------------------ */

/* ---- session, transfer, errors, lists ------------------------------------ */

VELA_API int Vela_Connect(const char *host, int port);
VELA_API int Vela_DisConnect(void);
VELA_API int Vela_KeepAlive(void);
VELA_API void Vela_GetLastErrorMsg(char **msg);
VELA_API int Vela_UploadFile(const char *localPath, const char *remotePath);
VELA_API int Vela_DownloadFile(const char *remotePath, const char *localPath);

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

#endif /* VELA_DLL_H */
