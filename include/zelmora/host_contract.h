// The binary contract between a host application and the Zelmora Zozarevo
// plug-in: everything the two sides pass to each other. It needs nothing but
// <windows.h>, so a host written in C++ can copy it as it stands.
//
// The plug-in is a 32-bit DLL, "Zelmora Zozarevo.dll". It exports seven
// functions, each named with one leading underscore and no argument-size
// suffix, with ordinals 1 to 7: _nbEditAction, _nbExecAction, _nbInitPlugIn,
// _nbMessage, _nbRegisterInterfaceAccess, _nbRegisterPlugIn and
// _nbRegisterScriptProcessor. Every export and every callback is stdcall
// (WINAPI), and every argument and result is 32 bits wide.
//
// Texts cross in one form only: a NUL-terminated text in the system ANSI
// code page, in a fixed, zero-filled global memory block (GlobalAlloc with
// GPTR). The texts that describe the plug-in and its actions stay the
// plug-in's until it is unloaded; a text passed to a callback is freed by
// the plug-in when the call returns; a text the plug-in stores into a
// ParamArray entry becomes the host's.
#pragma once

#include <windows.h>

// The host's array of pointers to the parameter texts of one action call,
// one entry per parameter in the order of the action's parameter list.
using ParamArray = char**;

// The four host callbacks. Results are ignored unless a caller says otherwise.
// Called once per action while the plug-in registers; the name and hint stay
// valid until the plug-in is unloaded, paramTypeCodes (32 bytes) as long as
// it is loaded.
using AddActionProcType = int(WINAPI*)(int actionId, char* name, char* hint, unsigned char* paramTypeCodes,
                                       int reserved, int paramCount);
// Sets a host variable, its name written with its square brackets.
using SetVariableProcType = int(WINAPI*)(char* name, char* value);
// Runs (or copies) one script line before it returns.
using ScriptProcessorProcType = int(WINAPI*)(char* line);
// One of the commands below. *text holds the plug-in's text on the way in;
// after a nonzero result it holds the answer: the same block overwritten, or
// a block of the host's put in its place (the lent block is then the
// host's to free). The plug-in frees whatever block *text holds afterwards.
using InterfaceAccessProcType = int(WINAPI*)(int command, char** text);

// Interface-access commands.
// Lets the user pick an object; the answer is the text for an editor's
// Target field.
constexpr int kPickObjectCommand = 1;
// Asks for the window of the named object; the answer is its handle in
// decimal digits.
constexpr int kObjectHandleCommand = 7;

// The exported entry points, as a host obtains them with GetProcAddress.
// 1 after the user confirmed the action's editor, else 0.
using EditActionProcType = int(WINAPI*)(int actionId, ParamArray params);
// 1 for a registered action id whatever it did, else 0.
using ExecActionProcType = int(WINAPI*)(int actionId, ParamArray params);
// Stores the title, author line and description through the three addresses.
using InitPlugInProcType = int(WINAPI*)(INT_PTR ignored, char** titleOut, char** authorOut, char** descriptionOut);
// Code 2: the host shuts down; every animation is cleared.
using MessageProcType = int(WINAPI*)(int code, INT_PTR ignored);
using RegisterInterfaceAccessProcType = int(WINAPI*)(InterfaceAccessProcType accessProc);
// Registers the actions through addAction, and keeps setVariable.
using RegisterPlugInProcType = int(WINAPI*)(AddActionProcType addAction, INT_PTR ignored1, INT_PTR ignored2,
                                            SetVariableProcType setVariable);
using RegisterScriptProcessorProcType = int(WINAPI*)(ScriptProcessorProcType scriptProc);

// The effect messages the plug-in sends to an animated window; the overlay
// windows of the companion plug-in ZelOverlay answer them. lParam is 0.
// wParam: opacity 0..255 (255 is fully opaque).
constexpr UINT WM_ANIM_OPACITY = WM_APP + 1;
// wParam: rotation in tenths of a degree, a signed 32-bit integer.
constexpr UINT WM_ANIM_ROTATION = WM_APP + 2;
