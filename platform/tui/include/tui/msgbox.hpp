// Modal boxes with a message and a chosen set of buttons.
#pragma once
#include <cstdint>

// Kind of box (its title).
constexpr uint16_t mfWarning = 0x0000;
constexpr uint16_t mfError = 0x0001;
constexpr uint16_t mfInformation = 0x0002;
constexpr uint16_t mfConfirmation = 0x0003;
// Buttons.
constexpr uint16_t mfYesButton = 0x0100;
constexpr uint16_t mfNoButton = 0x0200;
constexpr uint16_t mfOKButton = 0x0400;
constexpr uint16_t mfCancelButton = 0x0800;

// A modal box centred on the desktop with the message and the chosen
// buttons; returns the command that closed it (cmCancel for Esc).
uint16_t messageBox(const char* msg, uint16_t aOptions);
uint16_t messageBox(uint16_t aOptions, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
