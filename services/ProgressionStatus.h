#pragma once

// The outcome a progression event reports.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Undefined", "Start", "Complete", "Fail".
const char* ProgressionStatusName(ProgressionStatus status);
