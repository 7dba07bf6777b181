// The probe's commands.
#pragma once

int ProbeDemo(int argc, char** argv);
