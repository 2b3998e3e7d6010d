/*
 * Loads numbered pictures from the runtime's library on first request and keeps them in four
 * caches. Each getter passes its own cache and letter to the shared lookup, so G3 and L3 are held
 * apart.
 */
#include "lib/BitmapDataMaster.h"

#include <string>

#include "platform/Runtime.h"

BitmapDataMaster::BitmapDataMaster()
    : GmicDataArr(27), GmicDataLastArr(27), OniDataArr(5), DokuDataArr(7) {
    setClassName("BitmapDataMaster");
}

rt::BitmapDataPtr BitmapDataMaster::lookup(std::vector<rt::BitmapDataPtr>& cache,
                                           const char* letter, int n) {
    if (n < 0 || n >= static_cast<int>(cache.size())) return nullptr;
    // A picture the library could not give leaves the slot null, so the next call asks again.
    if (!cache[n]) cache[n] = rt::Runtime::get().library().picture(letter + std::to_string(n));
    return cache[n];
}

rt::BitmapDataPtr BitmapDataMaster::getGmicBitmapdata(int n) { return lookup(GmicDataArr, "G", n); }
rt::BitmapDataPtr BitmapDataMaster::getGmicBitmapdataLast(int n) {
    return lookup(GmicDataLastArr, "L", n);
}
rt::BitmapDataPtr BitmapDataMaster::getOniBitmapdata(int n) { return lookup(OniDataArr, "O", n); }
rt::BitmapDataPtr BitmapDataMaster::getDokuBitmapdata(int n) { return lookup(DokuDataArr, "D", n); }
