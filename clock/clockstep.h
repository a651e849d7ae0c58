#pragma once

namespace parvex::clock {

class TimeRequest;

// Sets the system clock from the world-time service: from the answer of `request`, the request
// started ahead with the process, or, given none (no thread could be had for it), from a request
// to the service made now. Returns quietly when the service gave no answer; throws a Failure when
// the answer cannot be read, leaving the clock alone.
void clockStep(TimeRequest *request);

// Switches the system time zone to UTC+07:00.
void timeZoneStep();

}  // namespace parvex::clock
