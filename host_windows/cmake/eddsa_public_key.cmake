# The "EDDSA"/"EDDSAPUB" resource text: the maker's Ed25519 public key as 44 base64 characters
# followed by CR LF. No key is kept in the sources; a build without one gets a placeholder that
# no base64 decoder accepts, so the updater can never trust a download signed by anybody.
set(ZXR_EDDSA_PLACEHOLDER "!NO-UPDATE-KEY-IN-THIS-BUILD!-UPDATES-FAIL!=")

# Writes the resource text for `key` to `output`; a key that is given but is not a 32-byte key in
# base64 stops the build.
function(zxr_write_eddsa_public_key key output)
  string(STRIP "${key}" key)
  if(key STREQUAL "")
    message(WARNING "ZXR_EDDSA_PUBLIC_KEY is not set: zxrstudy.exe carries a placeholder update key and "
                    "will refuse every update. Set it to the maker's Ed25519 public key (base64).")
    set(key "${ZXR_EDDSA_PLACEHOLDER}")
  elseif(NOT key MATCHES "^[A-Za-z0-9+/][A-Za-z0-9+/][A-Za-z0-9+/]+[AEIMQUYcgkosw048]=$")
    message(FATAL_ERROR "ZXR_EDDSA_PUBLIC_KEY is not an Ed25519 public key in base64 (44 characters ending in '=').")
  else()
    string(LENGTH "${key}" length)
    if(NOT length EQUAL 44)
      message(FATAL_ERROR "ZXR_EDDSA_PUBLIC_KEY is not an Ed25519 public key in base64 (44 characters ending in '=').")
    endif()
  endif()
  file(WRITE "${output}" "${key}\r\n")
endfunction()

# Run as a script: cmake -DKEY=... -DOUTPUT=... -P eddsa_public_key.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zxr_write_eddsa_public_key("${KEY}" "${OUTPUT}")
endif()
