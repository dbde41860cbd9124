#pragma once

// The end of a tool that a signal stopped (QuitSignals::first), once its
// engines are ended and its output written. After a quit signal the tool
// ends by that signal itself, with its default action (raised again, so it
// does not return): the shell that started it sees it ended by the signal
// (status 128 and its number, 130 for Ctrl+C) and stops the script that runs
// it, as it stops a loop over any program that Ctrl+C ends. After SIGQUIT
// (Ctrl+\) no core file is written: the tool quit cleanly. After another
// signal (SIGPIPE, a closed output) it returns the exit status 128 and the
// signal's number.
int end_after_signal(int signal);
