# The two commands of README: `make run` and `make test`.
BUILD      ?= build
BUILD_SAN  ?= build-san
JOBS       ?= 2
EXAMPLE    := data/examples/demo.$$$$$$

.PHONY: run test setup build build-san bench clean

run: build
	./$(BUILD)/tablo '$(EXAMPLE)'

test: build build-san
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j$(JOBS)

setup:
	./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTABLO_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)

build-san: setup
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DTABLO_WERROR=ON -DTABLO_SANITIZE=ON -DTABLO_BENCH=OFF
	cmake --build $(BUILD_SAN) -j$(JOBS)

bench: build
	./scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
