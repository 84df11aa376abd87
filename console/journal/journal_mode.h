// Which journal a run keeps, as the command line asks for it.
#pragma once

// None: no file is written. Record: a new journal of this run. Resume: the run
// in a journal goes on. Replay: the run in a journal is shown.
enum class JournalMode { NONE, RECORD, RESUME, REPLAY };

// The longest pause before an input that a replay on screen takes, in ms.
inline constexpr int REPLAY_PACE_MAX_MS = 100000;
