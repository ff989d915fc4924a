#pragma once
// Closing calls that must run on every way out of a scope, such as the hooks
// that end a glass run. On the normal path Incheie makes them and what they
// throw reaches the caller. When an exception leaves the scope first, the
// destructor makes them and drops what they throw: the first exception goes
// on to the caller instead of a second one ending the program.

#include <utility>

namespace vitralo {

template <typename Inchidere> class TIncheiereLaIesire {
public:
    explicit TIncheiereLaIesire(Inchidere AInchidere) : FInchidere(std::move(AInchidere)) { }
    TIncheiereLaIesire(const TIncheiereLaIesire&) = delete;
    TIncheiereLaIesire& operator=(const TIncheiereLaIesire&) = delete;

    ~TIncheiereLaIesire()
    {
        if (FFacut)
            return;
        // Only an exception leaving the scope skips Incheie.
        try {
            FInchidere();
        } catch (...) {
        }
    }

    // Makes the closing calls once; their exceptions reach the caller.
    void Incheie()
    {
        FFacut = true;
        FInchidere();
    }

private:
    Inchidere FInchidere;
    bool FFacut = false;
};

} // namespace vitralo
