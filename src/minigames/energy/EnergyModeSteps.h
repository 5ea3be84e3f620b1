#pragma once
// The steps that the energy mini-games (Zombie Capture, Traffic Escape) share around their energy: telling the
// screens how the refill stands, crediting a finished refill, and the key answers of the mode contract.
// Each works on the mode's own profile and refill event.
namespace rh::energy_mode {

// The screens hear whether energy is refilling and, when given, the refill's seconds left.
template <class Event, class Profile>
void AnnounceRefill(Event& event, const Profile* profile, const int* secondsLeft = nullptr) {
    if (secondsLeft) event.currentReplenishmentTimeInSecond = *secondsLeft;
    event.isReplenishing = profile && profile->currentEnergy < profile->MaxEnergy();
    event.Trigger();
}

template <class Profile>
int KeyCount(const Profile* profile) {
    return profile ? profile->currentEnergy : 0;
}

template <class Profile>
int MaxKey(const Profile* profile) {
    return profile ? profile->MaxEnergy() : 0;
}

}  // namespace rh::energy_mode
