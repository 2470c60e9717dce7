#pragma once
// The hourglass cursor for the length of a scope; restored when the scope ends, also when an
// exception passes through it.

class THourGlass {
public:
    THourGlass();
    ~THourGlass();
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    bool FShown;
};
