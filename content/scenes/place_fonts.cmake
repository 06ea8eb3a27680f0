# Links the system's Noto fonts into "<DEST>/Fonts & Materials" under the names the game
# loads, each with a small font record (file and face) and its six shadow materials.
# Run as: cmake -DDEST=<assets> -P place_fonts.cmake
set(dir "${DEST}/Fonts & Materials")
file(MAKE_DIRECTORY "${dir}")
set(core /usr/share/fonts/truetype/noto)
set(cjk /usr/share/fonts/opentype/noto)

# name | system file | face in a collection
set(fonts
  "NotoSans-Medium|${core}/NotoSans-Regular.ttf|0"
  "Titillium-Bold|${core}/NotoSans-Bold.ttf|0"
  "GodoB|${cjk}/NotoSansCJK-Bold.ttc|1"
  "NotoSansCJKjp-Medium|${cjk}/NotoSansCJK-Regular.ttc|0"
  "LeelawUI|${core}/NotoSansThai-Regular.ttf|0"
  "NotoSansCJKsc-Medium|${cjk}/NotoSansCJK-Regular.ttc|2"
  "NotoSansCJKtc-Medium|${cjk}/NotoSansCJK-Regular.ttc|3")

# slot suffix | outline width | shadow offset x y | shadow alpha
set(materials
  " Shadow|0|2|-2|0.5"
  " Shadow2|1|2|-2|0.6"
  " Shadow3|2|3|-3|0.7"
  " Shadow4|0|0|-4|0.5"
  " Shadow5|1|0|-4|0.8"
  " Shadow6|2|4|-4|0.9")

foreach(entry IN LISTS fonts)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 face)
  get_filename_component(ext "${source}" EXT)
  set(link "${dir}/${name}${ext}")
  if(EXISTS "${source}")
    file(REMOVE "${link}")
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
  else()
    message(WARNING "font ${source} is missing; \"${name}\" will not draw")
  endif()
  file(WRITE "${dir}/${name}.json" "{\"type\": \"font\", \"file\": \"${name}${ext}\", \"face\": ${face}}\n")
  foreach(m IN LISTS materials)
    string(REPLACE "|" ";" mp "${m}")
    list(GET mp 0 suffix)
    list(GET mp 1 outline)
    list(GET mp 2 sx)
    list(GET mp 3 sy)
    list(GET mp 4 alpha)
    file(WRITE "${dir}/${name}${suffix}.json"
      "{\"type\": \"material\", \"font\": \"${name}\", \"outline\": ${outline}, \"shadow\": {\"offset\": [${sx}, ${sy}], \"color\": [0, 0, 0, ${alpha}]}}\n")
  endforeach()
endforeach()
file(WRITE "${dir}/.placed" "")
