// A model that exposes its primary key as one integer, so that a list of
// models can be searched by key without knowing the model's class (the
// list-view service of a browse form compares rows through it).
#pragma once

namespace zin {

class IZinExposePK {
 public:
  virtual ~IZinExposePK() = default;
  virtual int ExposedPK() const = 0;
};

}  // namespace zin
