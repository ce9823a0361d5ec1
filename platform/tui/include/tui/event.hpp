// Framework events: kinds, mouse and key records, standard commands and key codes.
#pragma once
#include <cstdint>

#include "tui/geometry.hpp"

// Event kinds.
constexpr uint16_t evNothing = 0x0000;
constexpr uint16_t evMouseDown = 0x0001;
constexpr uint16_t evMouseUp = 0x0002;
constexpr uint16_t evMouseMove = 0x0004;
// A mask for testing what against the mouse kinds together; it also covers bit 0x0008, which has
// no name here.
constexpr uint16_t evMouse = 0x000f;
constexpr uint16_t evKeyDown = 0x0010;
constexpr uint16_t evKeyboard = 0x0010;
constexpr uint16_t evCommand = 0x0100;
constexpr uint16_t evBroadcast = 0x0200;
// Covers the whole high byte, so evCommand and evBroadcast both match it.
constexpr uint16_t evMessage = 0xff00;

// Mouse event flags.
constexpr uint8_t meDoubleClick = 0x02;

// Mouse buttons.
constexpr uint8_t mbLeftButton = 0x01;
constexpr uint8_t mbRightButton = 0x02;

struct MouseEventType {
    TPoint where;  // screen cell, 0-based
    uint8_t eventFlags = 0;
    uint8_t buttons = 0;
};

// The order of the fields matters: on a little-endian machine charCode overlays the low byte of
// keyCode. kbEnter, 0x1c0d, reads as charCode 0x0d and scanCode 0x1c.
struct CharScanType {
    uint8_t charCode;
    uint8_t scanCode;
};

// keyCode is scan code << 8 | character, as the kb constants below.
struct KeyDownEvent {
    union {
        uint16_t keyCode;
        CharScanType charScan;
    };
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;
};

// The records lie side by side, not in a union, so filling one leaves the others as they were.
// what tells which one counts: a sender sets it together with the matching record, and a reader
// tests it first.
struct TEvent {
    uint16_t what = evNothing;
    MouseEventType mouse{};
    KeyDownEvent keyDown{};
    MessageEvent message{};
};

// Standard commands.
constexpr uint16_t cmValid = 0;
constexpr uint16_t cmQuit = 1;
constexpr uint16_t cmError = 2;
constexpr uint16_t cmMenu = 3;
constexpr uint16_t cmClose = 4;
constexpr uint16_t cmNext = 7;
constexpr uint16_t cmPrev = 8;
constexpr uint16_t cmOK = 10;
constexpr uint16_t cmCancel = 11;
constexpr uint16_t cmYes = 12;
constexpr uint16_t cmNo = 13;
constexpr uint16_t cmDefault = 14;

// Broadcasts between views.
constexpr uint16_t cmReceivedFocus = 50;
// These numbers travel in message.command like the commands above, so a handler must check what
// for evBroadcast before comparing them.
constexpr uint16_t cmReleasedFocus = 51;
constexpr uint16_t cmScrollBarChanged = 53;
constexpr uint16_t cmListItemSelected = 56;
constexpr uint16_t cmGrabDefault = 61;
constexpr uint16_t cmReleaseDefault = 62;

// Key codes.
constexpr uint16_t kbNoKey = 0x0000;
constexpr uint16_t kbEsc = 0x011b;
constexpr uint16_t kbBack = 0x0e08;
constexpr uint16_t kbTab = 0x0f09;
// Shares scan code 0x0f with kbTab and differs in the character byte, which is 0; comparing scan
// codes alone would confuse the two.
constexpr uint16_t kbShiftTab = 0x0f00;
constexpr uint16_t kbEnter = 0x1c0d;
constexpr uint16_t kbSpace = 0x3920;
// Keys that type no character have a low byte of 0, so charScan.charCode is 0 for them.
constexpr uint16_t kbF1 = 0x3b00, kbF2 = 0x3c00, kbF3 = 0x3d00, kbF4 = 0x3e00, kbF5 = 0x3f00;
constexpr uint16_t kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr uint16_t kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4b00, kbRight = 0x4d00;
constexpr uint16_t kbEnd = 0x4f00, kbDown = 0x5000, kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300;
constexpr uint16_t kbCtrlF4 = 0x6100, kbCtrlF9 = 0x6600, kbAltF4 = 0x6b00;
constexpr uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlEnd = 0x7500, kbCtrlPgDn = 0x7600;
constexpr uint16_t kbCtrlHome = 0x7700, kbCtrlPgUp = 0x8400;
// Scan codes follow the keyboard rows, Q 0x10 to P 0x19 and A from 0x1e, so a letter's code cannot
// be computed from its place in the alphabet.
constexpr uint16_t kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300, kbAltT = 0x1400;
constexpr uint16_t kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700, kbAltO = 0x1800, kbAltP = 0x1900;
constexpr uint16_t kbAltA = 0x1e00, kbAltS = 0x1f00, kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200;
constexpr uint16_t kbAltH = 0x2300, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600;
constexpr uint16_t kbAltZ = 0x2c00, kbAltX = 0x2d00, kbAltC = 0x2e00, kbAltV = 0x2f00, kbAltB = 0x3000;
constexpr uint16_t kbAltN = 0x3100, kbAltM = 0x3200;

// Help contexts.
constexpr uint16_t hcNoContext = 0;

// The key code of Alt with a letter (0 when c is no letter), and back.
uint16_t getAltCode(char c);
char getAltChar(uint16_t keyCode);
