// State of the small services shared by the hand-written modules: the two lines of the next
// message box, the abort flag of the viewer's current action, the last critical error and
// the scan code ReadKey keeps for its next call. One instance; tests reset it.
#pragma once

#include <cstdint>

constexpr int kMsgLineChars = 100;

struct ServiceState {
    char msg_line1[kMsgLineChars + 1] = {};
    char msg_line2[kMsgLineChars + 1] = {};
    int16_t abort_flag = 0;
    uint16_t drive_error = 0;
    uint16_t pending_key = 0;
};
extern ServiceState service_state;

void ResetServiceState();
