/*
 * Defines the shared service state and resets it by assigning a default-built value.
 */
#include "screen/service_state.h"

ServiceState service_state;

void ResetServiceState() { service_state = ServiceState{}; }
