#pragma once
// Common base of the long-lived objects of the program (the parsed description, the engine).
// They are objects with identity, referred to rather than copied: handlers are bound to them
// and other objects keep pointers to them, so copying is ruled out here once for all.

class TBaseObject {
public:
    TBaseObject() = default;
    virtual ~TBaseObject() = default;

    TBaseObject(const TBaseObject &) = delete;
    TBaseObject &operator=(const TBaseObject &) = delete;
};
