# Writes the AppStream metainfo from its template: a release entry for each "## VERSION -
# YYYY-MM-DD" section of CHANGELOG.md, its "- " items as the entry's list, and, where the
# site's address is known, the home page and the still the site carries as the screenshot
# (AppStream takes a screenshot only as a web address). Run as a script:
#   cmake -DCHANGELOG=... -DTEMPLATE=... -DOUTPUT=... [-DSITE_URL=https://...] -P metainfo.cmake
function(xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "`" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(STRINGS ${CHANGELOG} lines ENCODING UTF-8)
set(releases "")
set(item "")
set(open FALSE)
# A sentinel heading closes the last release.
list(APPEND lines "## end")
foreach(line IN LISTS lines)
  if(line MATCHES "^## " OR line MATCHES "^- ")
    if(NOT item STREQUAL "")
      xml_text(text "${item}")
      string(APPEND releases "          <li>${text}</li>\n")
      set(item "")
    endif()
  endif()
  if(line MATCHES "^## ")
    if(open)
      string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
      set(open FALSE)
    endif()
    if(line MATCHES "^## ([0-9.]+) - ([0-9]+-[0-9]+-[0-9]+)$")
      string(APPEND releases
             "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\">\n"
             "      <description>\n        <ul>\n")
      set(open TRUE)
    elseif(NOT line STREQUAL "## end")
      message(FATAL_ERROR "${CHANGELOG}: not a release heading: ${line}")
    endif()
  elseif(open AND line MATCHES "^- (.*)")
    set(item "${CMAKE_MATCH_1}")
  elseif(open AND NOT item STREQUAL "" AND line MATCHES "^  +(.*)")
    string(APPEND item " ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(releases STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG} holds no release")
endif()

set(urls "")
set(screenshots "")
if(SITE_URL)
  string(REGEX REPLACE "/+$" "" SITE_URL "${SITE_URL}")
  set(urls "  <url type=\"homepage\">${SITE_URL}/</url>\n")
  set(screenshots
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The star of textured cubes over the tunnel</caption>\n"
      "      <image type=\"source\" width=\"640\" height=\"480\">${SITE_URL}/still.jpg</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  string(JOIN "" screenshots ${screenshots})
endif()

file(READ ${TEMPLATE} page)
string(REPLACE "@DEMO_METAINFO_RELEASES@" "${releases}" page "${page}")
string(REPLACE "@DEMO_METAINFO_URLS@" "${urls}" page "${page}")
string(REPLACE "@DEMO_METAINFO_SCREENSHOTS@" "${screenshots}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
