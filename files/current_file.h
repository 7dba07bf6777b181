// What the reader and the writer change beyond the image: the title bar and the Restore
// item follow the current file.
#pragma once

// After a successful read or write: "Morvane - NAME" and Restore enabled.
void ShowCurrentFile();
