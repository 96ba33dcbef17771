#pragma once

// The raw terminal of standard output: whether it can be painted on, its
// echo mode, a key from the terminal of standard input, and writing bytes
// to standard output and standard error. What
// is painted and how is the console's business.
//
// The modes saved by SwitchEchoOff are the one piece of state this layer
// keeps for the whole process: the interrupt handler must give them back,
// and a signal handler can reach nothing but what is program-wide.

#include <string_view>

namespace platform {

// True when standard output is a terminal whose size is known; *columns
// and *rows then hold that size.
bool TerminalSize(int* columns, int* rows);

// True when standard output is a terminal that can be painted on: a tty
// whose TERM is not "dumb" and whose size is known; *columns and *rows
// then hold that size.
bool PaintableTerminal(int* columns, int* rows);

// Switches the terminal's echo off, so that keys typed while the console
// is painted do not land in it; line editing and Ctrl-C stay. Does nothing
// when the run is in the background of its terminal (changing the modes
// from there would stop it).
void SwitchEchoOff();

// Gives the terminal back the modes SwitchEchoOff found; nothing when echo
// was not switched off. Async-signal-safe, for the interrupt handler.
void RestoreTerminalModes();

// True when standard input is a terminal.
bool StandardInputIsTerminal();

// Waits for one key on the terminal of standard input, with its echo and
// line editing off meanwhile (Ctrl-C still interrupts, and the interrupt
// handler gives the modes back); what else the key sent is dropped.
// Returns false when no key could be read (the end of input, an error, a
// run in the background of its terminal).
bool WaitForKey();

// Writes all of text to standard output, waiting while a non-blocking
// terminal is full. Returns 0, or the errno of a failed write.
int WriteStandardOutput(std::string_view text);
// The same to standard error, where a report goes that standard output
// could not take.
void WriteStandardError(std::string_view text);

}  // namespace platform
