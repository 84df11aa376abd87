// What befell the kingdom, told as the routines of the year play it to
// whoever listens (a chronicle of the reign). Nobody listens unless asked:
// then telling does nothing, and no text, draw or screen ever depends on it.
#pragma once

#include <cstdint>

// The things a year can bring, each told once where it happens. Where one
// carries a figure, it is named beside it.
enum class Befell : uint8_t {
    BLOCKADE,          // the exchange closed to the kingdom
    CARAVAN_SENT,      // roubles the caravan carries off
    CARAVAN_ROBBED,    // roubles the bandits took
    CARAVAN_LOST,      // the caravan plundered to the last rouble
    CARAVAN_BACK,      // roubles it brought home
    TEMPLE_GIFT,       // roubles given to the metropolitan
    TEMPLES_RAISED,    // temples the gifts raised
    WAR_BY_OFFENCE,    // the refused bride's father attacks
    WAR_BY_WEAKNESS,   // neighbours attack a weak guard
    WAR_DECLARED,      // the king declares a war
    WAR_WON,           // the battle won
    WAR_LOST,          // the battle lost
    VIZIER_FLED,       // roubles the vizier fled with
    VIZIER_CAUGHT,     // roubles taken back from him
    INHERITANCE,       // a relative's legacy
    MARRIED,           // the neighbour's daughter taken with her dowry
    BRIDE_REFUSED,     // the neighbour's daughter refused
    SON_BORN,          // an heir
    QUEEN_DIED,        // the queen's death
    CURED_BY_DOCTOR,   // an illness the doctor cured
    CURED_BY_ITSELF,   // an illness that passed untreated
    CURED_BY_SHAMAN,   // a grave illness the shaman cured
    CURED_BY_MIRACLE,  // a grave illness that passed by a miracle
    KING_DIED,         // the illness killed the king
    REVOLUTION,        // the starved people rose
};

// Whoever listens to a reign.
class ReignObserver {
  public:
    virtual ~ReignObserver() = default;
    // Something befell the kingdom; amount is its figure (0 where it has none).
    virtual void befell(Befell what, int32_t amount) = 0;
    // The end screen scored a reign of god years.
    virtual void reign_over(int32_t god, int32_t score) = 0;
};

// Who listens from now on (nullptr: nobody, as at program start).
void set_reign_observer(ReignObserver* observer);

// Tell whoever listens; without a listener, nothing.
void tell(Befell what, int32_t amount = 0);
void tell_reign_over(int32_t god, int32_t score);
