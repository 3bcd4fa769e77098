#pragma once
// The user's number format, for the sizes the wizard shows.

// The user's decimal separator when it is one single-byte character, otherwise '.'.
char UserDecimalSeparator();
