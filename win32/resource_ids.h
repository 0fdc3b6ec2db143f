#pragma once

// Shared by the resource script and the code.
#define IDI_QUORVEL 1
#define IDR_STORED_FORM 101
#define IDR_HELP_DOCUMENT 102
