#pragma once
// Lazy cache of library pictures by name: one shared picture per name for the whole run.
#include <vector>

#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

class BitmapDataMaster : public rt::MovieClip {
  public:
    BitmapDataMaster();
    std::vector<rt::BitmapDataPtr> GmicDataArr;      ///< "G" + n, slots 0..26
    std::vector<rt::BitmapDataPtr> GmicDataLastArr;  ///< "L" + n, slots 0..26 (red look)
    std::vector<rt::BitmapDataPtr> OniDataArr;       ///< "O" + n, slots 0..4
    std::vector<rt::BitmapDataPtr> DokuDataArr;      ///< "D" + n, slots 0..6

    /// The picture of that name; nullptr for a number outside the slots or a missing picture.
    rt::BitmapDataPtr getGmicBitmapdata(int n);
    rt::BitmapDataPtr getGmicBitmapdataLast(int n);
    rt::BitmapDataPtr getOniBitmapdata(int n);
    rt::BitmapDataPtr getDokuBitmapdata(int n);

  private:
    static rt::BitmapDataPtr lookup(std::vector<rt::BitmapDataPtr>& cache, const char* letter,
                                    int n);
};
